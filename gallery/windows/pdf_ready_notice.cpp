#include "gallery/windows/pdf_ready_notice.h"

#include "gallery/windows/named_control.h"

TForm20* Form20 = nullptr;

TForm20::TForm20(TComponent* owner) : TForm(owner) {
  SetName("Form20");
  SetCaption("Mosaikum");
  SetPosition(poScreenCenter);
  Label1 = MakeControl<TLabel>(this, "Label1", "Die Mosaikum ist nun erstellt. ");
  Label2 = MakeControl<TLabel>(this, "Label2", "Möchten Sie die PDF anzeigen?");
  Image1 = MakeControl<TImage>(this, "Image1");
  BitBtn1 = MakeControl<TBitBtn>(this, "BitBtn1", "Anzeigen");
  BitBtn1->SetModalResult(mrOk);
  BitBtn2 = MakeControl<TBitBtn>(this, "BitBtn2", "Nicht zeigen");
  BitBtn2->SetModalResult(mrCancel);
}
