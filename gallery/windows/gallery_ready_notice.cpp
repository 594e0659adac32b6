#include "gallery/windows/gallery_ready_notice.h"

#include "gallery/windows/named_control.h"

TForm4* Form4 = nullptr;

TForm4::TForm4(TComponent* owner) : TForm(owner) {
  SetName("Form4");
  SetCaption("Yes!");
  SetPosition(poScreenCenter);
  Label1 = MakeControl<TLabel>(this, "Label1", "Complette!");
  Label2 = MakeControl<TLabel>(this, "Label2", "Your Can Start Gallery From:");
  Label3 = MakeControl<TLabel>(this, "Label3");
  BitBtn1 = MakeControl<TBitBtn>(this, "BitBtn1", "Galerie zeigen / Show Gallery In Your Browser!");
  BitBtn1->SetModalResult(mrOk);
  BitBtn2 = MakeControl<TBitBtn>(this, "BitBtn2", "Nicht anzeigen / Don't Show!");
  BitBtn2->SetModalResult(mrCancel);
}
