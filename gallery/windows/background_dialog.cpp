#include "gallery/windows/background_dialog.h"

#include "gallery/windows/named_control.h"

TForm6* Form6 = nullptr;

TForm6::TForm6(TComponent* owner) : TForm(owner) {
  SetName("Form6");
  SetCaption("Select Background Picture");
  SetBorderStyle(bsToolWindow);
  SetColor(clWhite);
  SetPosition(poScreenCenter);
  Image1 = MakeControl<TImage>(this, "Image1");
  Image1->SetStretch(true);
  Label1 = MakeControl<TLabel>(this, "Label1");
  BitBtn1 = MakeControl<TBitBtn>(this, "BitBtn1", "Load Picture");
  BitBtn2 = MakeControl<TBitBtn>(this, "BitBtn2", "Clear");
  BitBtn3 = MakeControl<TBitBtn>(this, "BitBtn3", "OK");
  OpenPictureDialog1 = MakeControl<TOpenPictureDialog>(this, "OpenPictureDialog1");
  OpenPictureDialog1->Filter = "JPG-Dateien|*.jpg";
}
