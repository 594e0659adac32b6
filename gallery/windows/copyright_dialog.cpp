#include "gallery/windows/copyright_dialog.h"

#include "platform/forms/named_control.h"

TForm9* Form9 = nullptr;

TForm9::TForm9(TComponent* owner) : TForm(owner) {
  SetName("Form9");
  SetCaption("Copyright Note");
  SetBorderStyle(bsToolWindow);
  SetFormStyle(fsStayOnTop);  // over the main window, which stays on top
  SetPosition(poScreenCenter);
  SetClientWidth(400);
  SetClientHeight(196);
  Memo1 = Placed(MakeControl<TMemo>(this, "Memo1"), 10, 10, 380, 76);
  Memo1->Lines().SetText(
      "You Can Write A Copyright Note Into The Orginal Size \r\nPictures.\r\n"
      "Possible is: Your Company, Website, Your Name and similar.");
  Memo1->SetReadOnly(true);
  Memo1->SetWordWrap(true);
  Label1 = LabelAt(this, "Label1", "Your Entry:", 10, 96);
  Edit1 = Placed(MakeControl<TEdit>(this, "Edit1"), 10, 116, 380, 24);
  BitBtn2 = Placed(MakeControl<TBitBtn>(this, "BitBtn2", "Ok!"), 300, 154, 90, 32);
  BitBtn2->OnClick = [this](TObject* s) { BitBtn2Click(s); };
  BitBtn2->SetDefault(true);
  SetCloseOnEscape(true);  // as the close box: the note typed is not taken
  // The note is taken on every show, so a later cancel returns to the note that was in force when
  // the dialog opened.
  OnShow = [this](TObject*) { opening_note_ = Edit1->Text(); };
  // Runs on Escape or the close box. Ok! calls Hide rather than closing the window, and keeping
  // the typed note depends on that.
  OnClose = [this](TObject*, TCloseAction&) { Edit1->SetText(opening_note_); };
}

void TForm9::BitBtn2Click(TObject*) { Hide(); }
