#include "gallery/windows/overwrite_question.h"

#include "gallery/windows/named_control.h"

TForm13* Form13 = nullptr;

TForm13::TForm13(TComponent* owner) : TForm(owner) {
  SetName("Form13");
  SetCaption("Check Path");
  SetPosition(poScreenCenter);
  Label1 = MakeControl<TLabel>(this, "Label1", "A Gallery Was Found In Selected Path. Overwrite?");
  BitBtn1 = MakeControl<TBitBtn>(this, "BitBtn1", "Yes");
  BitBtn1->SetModalResult(mrYes);
  BitBtn2 = MakeControl<TBitBtn>(this, "BitBtn2", "No");
  BitBtn2->SetModalResult(mrNo);
}
