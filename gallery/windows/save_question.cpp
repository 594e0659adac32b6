/*
 * Builds the save question dialog: a fixed-size dialog centred on the screen with a label and two
 * buttons. The buttons close it with mrYes or mrNo, and Yes is the default button for Enter.
 */
#include "gallery/windows/save_question.h"

#include "gallery/windows/caption_tables.h"
#include "platform/forms/named_control.h"

TForm8* Form8 = nullptr;

TForm8::TForm8(TComponent* owner) : TForm(owner) {
  SetName("Form8");
  SetCaption("Save Dialog");
  SetBorderStyle(bsDialog);
  SetFormStyle(fsStayOnTop);  // over the main window, which stays on top
  SetPosition(poScreenCenter);
  SetClientWidth(320);
  SetClientHeight(110);
  Label1 = Placed(MakeControl<TLabel>(this, "Label1"), 10, 20, 300, 24);
  Label1->SetAutoSize(false);
  Label1->SetCaption("Save The Gallery Settings?");
  Button1 = Placed(MakeControl<TButton>(this, "Button1", English(kSaveQuestionCaptions, "Button1")), 60, 64, 90, 30);
  Button1->SetModalResult(mrYes);
  Button2 = Placed(MakeControl<TButton>(this, "Button2", English(kSaveQuestionCaptions, "Button2")), 170, 64, 90, 30);
  Button2->SetModalResult(mrNo);
  Button1->SetDefault(true);
  SetCloseOnEscape(true);  // as the close box: the program does not end
}
