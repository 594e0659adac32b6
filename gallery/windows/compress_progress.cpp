#include "gallery/windows/compress_progress.h"

#include "gallery/windows/named_control.h"

TForm10* Form10 = nullptr;

TForm10::TForm10(TComponent* owner) : TForm(owner) {
  SetName("Form10");
  SetCaption("Progress");
  Label1 = MakeControl<TLabel>(this, "Label1", "Picture Compressing..");
  Label2 = MakeControl<TLabel>(this, "Label2");
  Image1 = MakeControl<TImage>(this, "Image1");
  Image1->SetStretch(true);
}
