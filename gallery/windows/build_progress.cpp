/*
 * The small stay-on-top window beside the main window during a build run; its one button, drawn as
 * a red Cancel face, clears ContinueBuild, hides the window and resets the main progress bar, and
 * closing the window does the same.
 */
#include "gallery/windows/build_progress.h"

#include "gallery/common/build_state.h"
#include "gallery/windows/button_pictures.h"
#include "gallery/windows/main_window.h"
#include "platform/forms/named_control.h"

TForm12* Form12 = nullptr;

TForm12::TForm12(TComponent* owner) : TForm(owner) {
  SetName("Form12");
  SetCaption("Create");
  SetBorderStyle(bsToolWindow);
  SetBorderIcons(biSystemMenu);
  SetColor(clWhite);
  SetFormStyle(fsStayOnTop);
  SetClientWidth(180);
  SetClientHeight(70);
  BitBtn1 = Placed(MakeControl<TBitBtn>(this, "BitBtn1"), 10, 10, 160, 50);
  TPicture face;
  DrawButtonPicture(face, "Abbrechen / Cancel", 150, 40, RGB(170, 40, 40));
  BitBtn1->Glyph().Assign(*face.Graphic());
  BitBtn1->OnClick = [this](TObject* Sender) { BitBtn1Click(Sender); };
  // Its close box cancels too: hidden alone, it would leave the run without
  // a way to cancel it.
  OnClose = [this](TObject* Sender, TCloseAction&) { BitBtn1Click(Sender); };
}

// The run loop tests ContinueBuild only between pictures, so the picture being finished is still
// completed before the run stops.
void TForm12::BitBtn1Click(TObject*) {
  ContinueBuild = false;
  Hide();
  Form1->ProgressBar1->SetPosition(0);
}
