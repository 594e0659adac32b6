/*
 * Builds the stay-on-top progress window shown while one full-size picture is re-compressed: a
 * bold heading, a label for the current quality and a stretched picture below it.
 */
#include "gallery/windows/compress_progress.h"

#include "platform/forms/named_control.h"

TForm10* Form10 = nullptr;

TForm10::TForm10(TComponent* owner) : TForm(owner) {
  SetName("Form10");
  SetCaption("Progress");
  SetFormStyle(fsStayOnTop);  // over the main window, which stays on top
  SetPosition(poScreenCenter);
  SetClientWidth(300);
  SetClientHeight(260);
  Label1 = LabelAt(this, "Label1", "Picture Compressing..", 10, 10);
  Bold(Label1);
  Label2 = Placed(MakeControl<TLabel>(this, "Label2"), 10, 32, 280, 20);
  // With AutoSize off, the label stays 280 wide whatever quality text is set.
  Label2->SetAutoSize(false);
  Image1 = Placed(MakeControl<TImage>(this, "Image1"), 10, 58, 280, 192);
  Image1->SetStretch(true);
}
