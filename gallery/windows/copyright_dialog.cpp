#include "gallery/windows/copyright_dialog.h"

#include "gallery/windows/named_control.h"

TForm9* Form9 = nullptr;

TForm9::TForm9(TComponent* owner) : TForm(owner) {
  SetName("Form9");
  SetCaption("Copyright Note");
  SetBorderStyle(bsToolWindow);
  SetPosition(poScreenCenter);
  Label1 = MakeControl<TLabel>(this, "Label1", "Your Entry:");
  Memo1 = MakeControl<TMemo>(this, "Memo1");
  Memo1->Lines().SetText(
      "You Can Write A Copyright Note Into The Orginal Size \r\nPictures.\r\n"
      "Possible is: Your Company, Website, Your Name and similar.");
  Memo1->SetReadOnly(true);
  Edit1 = MakeControl<TEdit>(this, "Edit1");
  BitBtn2 = MakeControl<TBitBtn>(this, "BitBtn2", "Ok!");
}
