/*
 * Builds the overwrite question as a small centred window: a wrapping label and two buttons whose
 * modal results, mrYes and mrNo, give the caller the answer.
 */
#include "gallery/windows/overwrite_question.h"

#include "gallery/windows/caption_tables.h"
#include "platform/forms/named_control.h"

TForm13* Form13 = nullptr;

TForm13::TForm13(TComponent* owner) : TForm(owner) {
  SetName("Form13");
  SetCaption("Check Path");
  SetPosition(poScreenCenter);
  SetFormStyle(fsStayOnTop);  // over the main window, which stays on top
  SetClientWidth(440);
  SetClientHeight(110);
  Label1 = Placed(MakeControl<TLabel>(this, "Label1"), 14, 12, 412, 40);
  Label1->SetAutoSize(false);
  Label1->SetWordWrap(true);
  // The label and both button captions come from the English column of the overwrite caption
  // table.
  Label1->SetCaption(English(kOverwriteCaptions, "Label1"));
  BitBtn1 = Placed(MakeControl<TBitBtn>(this, "BitBtn1", English(kOverwriteCaptions, "BitBtn1")), 120, 66, 90, 32);
  BitBtn1->SetModalResult(mrYes);
  BitBtn2 = Placed(MakeControl<TBitBtn>(this, "BitBtn2", English(kOverwriteCaptions, "BitBtn2")), 230, 66, 90, 32);
  BitBtn2->SetModalResult(mrNo);
  // Return answers Yes, the default button.
  BitBtn1->SetDefault(true);
  SetCloseOnEscape(true);  // as the close box: nothing is overwritten
}
