#include "gallery/windows/limits_dialog.h"

#include "gallery/windows/named_control.h"

TForm11* Form11 = nullptr;

TForm11::TForm11(TComponent* owner) : TForm(owner) {
  SetName("Form11");
  SetCaption("Internet / Browser optimizes & Image Kompression");
  SetBorderStyle(bsToolWindow);
  SetColor(clWhite);
  SetPosition(poScreenCenter);
  Label1 = MakeControl<TLabel>(this, "Label1", "Höhe maximal (Pixel)");
  Edit1 = MakeControl<TEdit>(this, "Edit1", "400");
  Label2 = MakeControl<TLabel>(this, "Label2", "Weite maximal (Pixel)");
  Edit2 = MakeControl<TEdit>(this, "Edit2", "600");
  Label3 = MakeControl<TLabel>(this, "Label3", "Dateigröße maximal (KB)");
  UpDown1 = MakeNumberField(this, Edit3, "Edit3", "UpDown1", 10, 1000, 150);
  Memo1 = MakeControl<TMemo>(this, "Memo1");
  Memo1->SetReadOnly(true);
  BitBtn1 = MakeControl<TBitBtn>(this, "BitBtn1", "OK");
}
