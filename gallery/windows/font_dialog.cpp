/*
 * Builds the font dialog in three steps (font box, three size fields, colour controls with a
 * preview) and holds the page font, sizes and colours that the build run reads. TextColor and
 * BackgroundColor change only through the colour dialogs or when values are put back; the hex
 * buttons recolour only the preview. Each show takes a snapshot with ValuesNow. Closing with
 * Escape or the close box restores it with PutBack, while OK only hides the window, so changes
 * stay.
 */
#include "gallery/windows/font_dialog.h"

#include "gallery/common/html_color.h"
#include "gallery/windows/caption_tables.h"
#include "platform/core/convert.h"
#include "platform/forms/named_control.h"

TForm7* Form7 = nullptr;

TForm7::TForm7(TComponent* owner) : TForm(owner) {
  SetName("Form7");
  SetCaption("Font Optionen");
  SetBorderStyle(bsToolWindow);
  SetFormStyle(fsStayOnTop);  // over the main window, which stays on top
  SetPosition(poScreenCenter);
  SetClientWidth(440);
  SetClientHeight(320);
  // The order matters. BuildColors calls ShowValuesInForce, which reads ComboBox1 and Edit1, so
  // the font box and the sizes must exist first. BitBtn3 is also made there, before it is set as
  // default below.
  BuildFontChoice();
  BuildSizes();
  BuildColors();
  BitBtn3->SetDefault(true);
  SetCloseOnEscape(true);  // as the close box: what was changed is put back
  OnShow = [this](TObject*) { opening_values_ = ValuesNow(); };
  OnClose = [this](TObject*, TCloseAction&) { PutBack(opening_values_); };
}

void TForm7::BuildFontChoice() {
  Label3 = LabelAt(this, "Label3", "Fonts, Size And Colors", 10, 10);
  Bold(Label3);
  ComboBox1 = Placed(MakeControl<TComboBox>(this, "ComboBox1"), 10, 34, 250, 26);
  // The list order fixes the indexes that FontInForce reads by: index 0 is "Arial", index 13 is
  // "Verdana".
  for (const char* font : {"Arial", "Arial Black", "Arial Narrow", "Comic Sans MS", "Courier",
                           "Courier New", "Impact", "Marlett", "MS Sans Serif", "MS Serif",
                           "Roman", "System", "New Times Roman", "Verdana"})
    ComboBox1->Items().Add(font);
  // Only the text is set, so ItemIndex stays -1 and FontInForce gives "Verdana".
  ComboBox1->SetText("Font Name");
  ComboBox1->OnChange = [this](TObject* s) { ComboBox1Change(s); };
}

// A number field for each text size, in points.
void TForm7::BuildSizes() {
  // The fields are references to members, so the loop assigns Label2, Edit1, UpDown1 and the rest
  // directly.
  const struct {
    TLabel*& label;
    const char* label_name;
    const char* caption;
    TEdit*& edit;
    const char* edit_name;
    TUpDown*& updown;
    const char* updown_name;
    int size;
    TLabel*& unit;
    const char* unit_name;
  } sizes[] = {{Label2, "Label2", "Size Heading", Edit1, "Edit1", UpDown1, "UpDown1", 14, Label1, "Label1"},
               {Label5, "Label5", "Size Picture Description", Edit2, "Edit2", UpDown2, "UpDown2", 9, Label6, "Label6"},
               {Label7, "Label7", "Size Extendet Text And Links", Edit3, "Edit3", UpDown3, "UpDown3", 12, Label8,
                "Label8"}};
  // The rows sit at tops 72, 102 and 132. Each label is 4 lower so it lines up with its 24-high
  // field.
  int top = 72;
  for (const auto& s : sizes) {
    s.label = LabelAt(this, s.label_name, s.caption, 10, top + 4);
    // Each size ranges from 6 to 100 points, starting at 14, 9 and 12 for the three rows.
    s.updown = MakeNumberField(this, s.edit, s.edit_name, s.updown_name, 6, 100, s.size);
    PlaceNumberField(s.updown, 200, top, 60, 24);
    s.unit = LabelAt(this, s.unit_name, "pt", 266, top + 4);
    // The edit is copied out so the lambda captures this row's pointer, not a reference into the
    // local table, which ends when the function returns.
    TEdit* edit = s.edit;
    s.updown->OnClick = [this, edit](TObject*, TUDBtnType) { SizeClick(edit); };
    top += 30;
  }
}

// The colour buttons and edits, the preview, and OK.
void TForm7::BuildColors() {
  BitBtn1 = Placed(MakeControl<TBitBtn>(this, "BitBtn1", "Font"), 10, 172, 130, 30);
  Edit4 = Placed(MakeControl<TEdit>(this, "Edit4", ColorToHtml(clBlack)), 148, 175, 90, 24);
  BitBtn4 = Placed(MakeControl<TBitBtn>(this, "BitBtn4", "hex"), 244, 172, 50, 30);
  Label4 = LabelAt(this, "Label4", "Background Color", 10, 212);
  BitBtn2 = Placed(MakeControl<TBitBtn>(this, "BitBtn2", English(kFontDialogCaptions, "BitBtn2")), 10, 232, 130, 30);
  Edit5 = Placed(MakeControl<TEdit>(this, "Edit5", ColorToHtml(clWhite)), 148, 235, 90, 24);
  BitBtn5 = Placed(MakeControl<TBitBtn>(this, "BitBtn5", "hex"), 244, 232, 50, 30);
  Memo1 = Placed(MakeControl<TMemo>(this, "Memo1"), 310, 34, 120, 228);
  Memo1->Lines().SetText("Preview\r\nPreview\r\nPreview");
  TFont preview = Memo1->Font();
  preview.SetName("Verdana");
  Memo1->SetFont(preview);
  ShowValuesInForce();
  ColorDialog1 = MakeControl<TColorDialog>(this, "ColorDialog1");
  BitBtn3 = Placed(MakeControl<TBitBtn>(this, "BitBtn3", "OK"), 340, 280, 90, 30);
  BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
  BitBtn2->OnClick = [this](TObject* s) { BitBtn2Click(s); };
  BitBtn3->OnClick = [this](TObject* s) { BitBtn3Click(s); };
  BitBtn4->OnClick = [this](TObject* s) { BitBtn4Click(s); };
  BitBtn5->OnClick = [this](TObject* s) { BitBtn5Click(s); };
}

// A text typed into the box, or its caption, is no choice: the preview
// keeps showing the font the pages get.
void TForm7::ComboBox1Change(TObject*) {
  // The preview and the box's own font both take the font the pages get, so a typed name shows
  // "Verdana".
  const std::string name = FontInForce();
  TFont preview = Memo1->Font();
  preview.SetName(name);
  Memo1->SetFont(preview);
  TFont own = ComboBox1->Font();
  own.SetName(name);
  ComboBox1->SetFont(own);
}

// The preview takes the size of the field whose up-down was clicked, so it shows the size touched
// last, not always the heading's.
void TForm7::SizeClick(TEdit* size) {
  TFont preview = Memo1->Font();
  preview.SetSize(StrToInt(size->Text()));
  Memo1->SetFont(preview);
}

void TForm7::BitBtn1Click(TObject*) {
  // A cancelled colour dialog changes nothing.
  if (!ColorDialog1->Execute()) return;
  TextColor = ColorDialog1->Color;
  TFont preview = Memo1->Font();
  preview.SetColor(TextColor);
  Memo1->SetFont(preview);
  Edit4->SetText(ColorToHtml(TextColor));
}

void TForm7::BitBtn2Click(TObject*) {
  if (!ColorDialog1->Execute()) return;
  BackgroundColor = ColorDialog1->Color;
  Memo1->SetColor(BackgroundColor);
  Edit5->SetText(ColorToHtml(BackgroundColor));
}

// This changes only the preview. TextColor is not changed, and the next ShowValuesInForce shows
// the colour in force again and rewrites Edit4.
void TForm7::BitBtn4Click(TObject*) {
  TFont preview = Memo1->Font();
  preview.SetColor(HtmlToColor(Edit4->Text()));
  Memo1->SetFont(preview);
}

void TForm7::BitBtn5Click(TObject*) { Memo1->SetColor(HtmlToColor(Edit5->Text())); }

void TForm7::BitBtn3Click(TObject*) { Hide(); }

TForm7::Values TForm7::ValuesNow() const {
  // Both ItemIndex and the text are kept, because a typed name has ItemIndex -1 and lives only in
  // the text.
  return {ComboBox1->ItemIndex(), ComboBox1->Text(), {Edit1->Text(), Edit2->Text(), Edit3->Text()},
          TextColor, BackgroundColor};
}

void TForm7::PutBack(const Values& values) {
  // ItemIndex is set first. The text is restored only for -1, since for a chosen item the box
  // shows that item.
  ComboBox1->SetItemIndex(values.font_index);
  if (values.font_index < 0) ComboBox1->SetText(values.font_text);
  Edit1->SetText(values.sizes[0]);
  Edit2->SetText(values.sizes[1]);
  Edit3->SetText(values.sizes[2]);
  TextColor = values.text_color;
  BackgroundColor = values.background_color;
  // The font is applied again to the preview and the box, then ShowValuesInForce recolours and
  // resizes the preview from the restored values.
  ComboBox1Change(this);
  ShowValuesInForce();
}

std::string TForm7::FontInForce() const {
  const int chosen = ComboBox1->ItemIndex();
  // For example, ItemIndex 3 gives "Comic Sans MS", and -1 (nothing chosen, or a typed text) gives
  // "Verdana".
  return chosen < 0 ? "Verdana" : ComboBox1->Items()[chosen];
}

void TForm7::ShowValuesInForce() {
  Memo1->SetColor(BackgroundColor);
  TFont preview = Memo1->Font();
  preview.SetColor(TextColor);
  preview.SetName(FontInForce());
  // The heading's size, as the up-down beside it shows it.
  preview.SetSize(StrToIntDef(Edit1->Text(), preview.Size()));
  // If Edit1 does not hold a number, StrToIntDef leaves the preview's size as it was.
  Memo1->SetFont(preview);
  Edit4->SetText(ColorToHtml(TextColor));
  Edit5->SetText(ColorToHtml(BackgroundColor));
  // A typed name (index -1) keeps its typed text; only a chosen item has its name written back.
  if (ComboBox1->ItemIndex() >= 0) ComboBox1->SetText(FontInForce());
}
