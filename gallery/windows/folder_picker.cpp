#include "gallery/windows/folder_picker.h"

#include "gallery/windows/named_control.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(TComponent* owner) : TForm(owner) {
  SetName("Form2");
  SetCaption("Select Directory / Zielorder auswählen..");
  SetBorderStyle(bsDialog);
  SetFormStyle(fsStayOnTop);
  Label1 = MakeControl<TLabel>(this, "Label1", "Select Gallary Destination / Wohin soll die Galerie gespeichert werden?:");
  StaticText1 = MakeControl<TLabel>(this, "StaticText1");
  BitBtn1 = MakeControl<TBitBtn>(this, "BitBtn1", "Create New Folder");
  BitBtn2 = MakeControl<TBitBtn>(this, "BitBtn2", "Ok!");
  BitBtn2->SetModalResult(mrOk);
}
