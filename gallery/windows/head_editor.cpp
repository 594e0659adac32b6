/*
 * Builds the editor for the pages' HTML head block. Speichern copies the memo's text into HtmlHead
 * and hides the window. Abbruch or Escape only hides it, so HtmlHead keeps its earlier text.
 */
#include "gallery/windows/head_editor.h"

#include "gallery/common/build_state.h"
#include "platform/forms/named_control.h"

TForm14* Form14 = nullptr;

TForm14::TForm14(TComponent* owner) : TForm(owner) {
  SetName("Form14");
  SetCaption("Meta Tags Editor");
  SetBorderStyle(bsDialog);
  SetFormStyle(fsStayOnTop);
  SetPosition(poScreenCenter);
  SetClientWidth(500);
  SetClientHeight(300);
  Memo1 = Placed(MakeControl<TMemo>(this, "Memo1"), 10, 10, 480, 240);
  // Without wrapping, each memo line stays one line of the head block.
  Memo1->SetWordWrap(false);
  Button1 = Placed(MakeControl<TButton>(this, "Button1", "Speichern"), 300, 260, 90, 30);
  Button2 = Placed(MakeControl<TButton>(this, "Button2", "Abbruch"), 400, 260, 90, 30);
  Button1->OnClick = [this](TObject* s) { Button1Click(s); };
  Button2->OnClick = [this](TObject* s) { Button2Click(s); };
  Button2->SetCancel(true);
}

void TForm14::Button1Click(TObject*) {
  HtmlHead = Memo1->Text();
  Hide();
}

void TForm14::Button2Click(TObject*) { Hide(); }
