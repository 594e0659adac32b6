#include "gallery/windows/font_dialog.h"

#include "gallery/run/html_color.h"
#include "gallery/windows/named_control.h"

TForm7* Form7 = nullptr;

TForm7::TForm7(TComponent* owner) : TForm(owner) {
  SetName("Form7");
  SetCaption("Font Optionen");
  SetBorderStyle(bsToolWindow);
  SetPosition(poScreenCenter);
  Label3 = MakeControl<TLabel>(this, "Label3", "Fonts, Size And Colors");
  ComboBox1 = MakeControl<TComboBox>(this, "ComboBox1");
  for (const char* font : {"Arial", "Arial Black", "Arial Narrow", "Comic Sans MS", "Courier",
                           "Courier New", "Impact", "Marlett", "MS Sans Serif", "MS Serif",
                           "Roman", "System", "New Times Roman", "Verdana"})
    ComboBox1->Items().Add(font);
  ComboBox1->SetText("Font Name");
  UpDown1 = MakeNumberField(this, Edit1, "Edit1", "UpDown1", 6, 100, 14);
  UpDown2 = MakeNumberField(this, Edit2, "Edit2", "UpDown2", 6, 100, 9);
  UpDown3 = MakeNumberField(this, Edit3, "Edit3", "UpDown3", 6, 100, 12);
  BitBtn1 = MakeControl<TBitBtn>(this, "BitBtn1", "Font");
  Edit4 = MakeControl<TEdit>(this, "Edit4", ColorToHtml(clBlack));
  BitBtn4 = MakeControl<TBitBtn>(this, "BitBtn4", "hex");
  BitBtn2 = MakeControl<TBitBtn>(this, "BitBtn2", "Background");
  Edit5 = MakeControl<TEdit>(this, "Edit5", ColorToHtml(clWhite));
  BitBtn5 = MakeControl<TBitBtn>(this, "BitBtn5", "hex");
  Memo1 = MakeControl<TMemo>(this, "Memo1");
  Memo1->Lines().SetText("Preview\r\nPreview\r\nPreview");
  TFont preview = Memo1->Font();
  preview.SetName("Verdana");
  preview.SetColor(clBlack);
  Memo1->SetFont(preview);
  Memo1->SetColor(clWhite);
  ColorDialog1 = MakeControl<TColorDialog>(this, "ColorDialog1");
  BitBtn3 = MakeControl<TBitBtn>(this, "BitBtn3", "OK");
}
