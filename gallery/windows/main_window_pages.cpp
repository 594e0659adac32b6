// Where the controls of the main window's pages lie.
#include <array>

#include "gallery/common/destination_folder.h"
#include "gallery/run/pdf_document_step.h"
#include "gallery/windows/button_pictures.h"
#include "gallery/windows/caption_tables.h"
#include "gallery/windows/main_window.h"
#include "platform/forms/named_control.h"

namespace {

// The text a control of the main window is made with: its English row.
const char* Made(const char* control) { return English(kMainWindowCaptions, control); }

// A frame of option controls: white, with a dotted outline.
TShape* Frame(TTabSheet* page, const char* name, int left, int top, int width, int height, TColor outline) {
  // Placed gives the new shape its position and size; the white brush fills the frame behind the
  // option controls and the dotted pen draws its outline in the colour the page passes.
  TShape* shape = Placed(MakeControl<TShape>(page, name), left, top, width, height);
  shape->Brush().SetColor(clWhite);
  shape->Pen().SetColor(outline);
  shape->Pen().SetStyle(psDot);
  return shape;
}

// A check box or radio button without a caption and its label beside it.
template <class Box>
Box* BoxWithLabel(TWinControl* parent, const char* name, TLabel*& label, const char* label_name, int left, int top) {
  // The box itself is a bare 18×18 square with no caption. Its text is a separate label 20 px to
  // the right and 1 px lower, taken from the English row for the label's own name and handed back
  // through the reference so the caller stores it in a form field. For example, 418,304 puts the
  // label at 438,305.
  Box* box = Placed(MakeControl<Box>(parent, name), left, top, 18, 18);
  label = LabelAt(parent, label_name, Made(label_name), left + 20, top + 1);
  return box;
}

// Draws the caption onto a picture of exactly the button's size and face colour and gives it a
// hand cursor. Callers that pass an empty caption then overwrite the picture with a holder's.
TImage* PictureButton(TWinControl* parent, const char* name, const std::string& caption, int left, int top,
                      int width, int height, TColor face) {
  TImage* image = Placed(MakeControl<TImage>(parent, name), left, top, width, height);
  DrawButtonPicture(image->Picture(), caption, width, height, face);
  image->SetCursor(crHandPoint);
  return image;
}

// Hidden and never placed, so it serves only as a source picture. The page builders copy it into
// visible buttons with Assign, which is why BuildButtonPictures has to run before them.
TImage* Holder(TWinControl* parent, const char* name, const std::string& caption, int width, int height,
               TColor face) {
  TImage* image = MakeControl<TImage>(parent, name);
  DrawButtonPicture(image->Picture(), caption, width, height, face);
  image->SetVisible(false);
  return image;
}

// Every progress bar runs from x 10 to 460, left of the Start button at 474. With the top at
// kStartTop + 8 (326 to 344), its middle at 335 matches the middle of the 34-high Start button at
// 318.
TProgressBar* Progress(TTabSheet* page, const char* name, int top) {
  return Placed(MakeControl<TProgressBar>(page, name), 10, top, 450, 18);
}

// The thumbnail size group, alike on the web gallery, e-mail and thumbnails
// pages: relative size in percent or fixed height and width.
struct TSizeGroup {
  // Each member is a reference to one of the form's pointer fields, so BuildSizeGroup stores the
  // controls it makes straight into those fields. The braced list at the call must name the fields
  // in the same order as the names array.
  TLabel*& heading;
  TRadioButton*& relative;
  TLabel*& relative_label;
  TEdit*& percent;
  TUpDown*& percent_updown;
  TLabel*& percent_sign;
  TRadioButton*& fixed;
  TLabel*& fixed_label;
  TLabel*& height_label;
  TEdit*& height;
  TUpDown*& height_updown;
  TLabel*& width_label;
  TEdit*& width;
  TUpDown*& width_updown;
};

// Names in the group's order: heading, relative radio and its label, the
// percent edit, up-down and sign, fixed radio and its label, then label,
// edit and up-down of height and of width.
void BuildSizeGroup(TTabSheet* page, const TSizeGroup& g, const std::array<const char*, 14>& names) {
  // The heading lies at 18,16 in bold, and the two radio buttons sit below it in one column at x
  // 18.
  g.heading = LabelAt(page, names[0], Made(names[0]), 18, 16);
  Bold(g.heading);
  g.relative = BoxWithLabel<TRadioButton>(page, names[1], g.relative_label, names[2], 18, 44);
  // Percent runs from 1 to 100 and starts at 20.
  g.percent_updown = MakeNumberField(page, g.percent, names[3], names[4], 1, 100, 20);
  // The field is positioned through its up-down in a 70×24 box, and the percent sign follows at x
  // 114.
  PlaceNumberField(g.percent_updown, 38, 68, 70, 24);
  g.percent_sign = LabelAt(page, names[5], "%", 114, 72);
  g.fixed = BoxWithLabel<TRadioButton>(page, names[6], g.fixed_label, names[7], 18, 108);
  g.height_label = LabelAt(page, names[8], Made(names[8]), 38, 138);
  // Height and width both run from 1 to 1000 and start at 100.
  g.height_updown = MakeNumberField(page, g.height, names[9], names[10], 1, 1000, 100);
  PlaceNumberField(g.height_updown, 100, 134, 80, 24);
  g.width_label = LabelAt(page, names[11], Made(names[11]), 38, 168);
  g.width_updown = MakeNumberField(page, g.width, names[12], names[13], 1, 1000, 100);
  PlaceNumberField(g.width_updown, 100, 164, 80, 24);
}

// Top of the Start button on every page. The progress bar sits 8 px lower.
constexpr int kStartTop = 318;
// What every style leaves of the window for a page, below the tabs.
constexpr int kPageWidth = 615;
// Used for the whole-page picture or panel on the picture, e-mail and PDF pages.
constexpr int kPageHeight = 380;

}  // namespace

// Each entry draws a 30-high picture at the width of the visible button that will copy it. Image36
// is 180 wide for the 180×30 Image21 and Image15, Image39 is 178 wide for the three 178×30 text
// loaders, and Image32 is 110 wide for Image25. English and German captions come in pairs of equal
// width.
void TForm1::BuildButtonPictures() {
  // holder is a reference, so the loop below writes each new image into the form's own field.
  struct Face {
    TImage*& holder;
    const char* name;
    const char* caption;
    int width;
    TColor face;
  };
  const Face faces[] = {
      {Image32, "Image32", "Add Pictures", 110, kListFace},       {Image41, "Image41", "Bilder hinzufügen", 110, kListFace},
      {Image33, "Image33", "Delete", 100, kListFace},             {Image42, "Image42", "Löschen", 100, kListFace},
      {Image34, "Image34", "Clear List", 110, kListFace},         {Image43, "Image43", "Liste leeren", 110, kListFace},
      {Image36, "Image36", "Fonts & Colors", 180, kDialogFace},   {Image45, "Image45", "Schrift & Farben", 180, kDialogFace},
      {Image37, "Image37", "Background", 180, kDialogFace},       {Image46, "Image46", "Hintergrundbild", 180, kDialogFace},
      {Image38, "Image38", "Copyright Note", 180, kDialogFace},   {Image47, "Image47", "Copyright-Hinweis", 180, kDialogFace},
      {Image39, "Image39", "Load Text..", 178, kDialogFace},      {Image48, "Image48", "Text laden..", 178, kDialogFace},
  };
  for (const Face& f : faces) f.holder = Holder(this, f.name, f.caption, f.width, 30, f.face);
}

void TForm1::BuildPicturePage() {
  TTabSheet* page = TabSheet1;
  // Covers the whole page, 615×380.
  Image2 = Placed(MakeControl<TImage>(page, "Image2"), 0, 0, kPageWidth, kPageHeight);
  // The frame encloses the list with 6 px to spare on each side: 8 + 352 = 360 against 14 + 340 =
  // 354, and 28 + 244 = 272 against 34 + 232 = 266.
  Shape4 = Frame(page, "Shape4", 8, 28, 352, 244, clGray);
  Label16 = LabelAt(page, "Label16", Made("Label16"), 12, 8);
  Bold(Label16);
  ListBox1 = Placed(MakeControl<TListBox>(page, "ListBox1"), 14, 34, 340, 232);
  // ListBox2 is never placed and stays hidden.
  ListBox2 = MakeControl<TListBox>(page, "ListBox2");
  ListBox2->SetVisible(false);
  // These two arrow buttons move a list entry, as their hints say. Timer1Timer enables them only
  // while the list has entries and no build runs, and RunBuild's restore does the same by the list
  // count.
  BitBtn6 = Placed(MakeControl<TBitBtn>(page, "BitBtn6", "\u25B2"), 368, 110, 30, 30);
  BitBtn6->SetHint("Picture Up To List");
  BitBtn12 = Placed(MakeControl<TBitBtn>(page, "BitBtn12", "\u25BC"), 368, 146, 30, 30);
  BitBtn12->SetHint("Picture Down To List");
  // The three list buttons sit at y 282, below the frame's bottom edge at 272, with widths 110,
  // 100 and 110 matching their holders.
  Image25 = Placed(MakeControl<TImage>(page, "Image25"), 14, 282, 110, 30);
  Image26 = Placed(MakeControl<TImage>(page, "Image26"), 132, 282, 100, 30);
  Image27 = Placed(MakeControl<TImage>(page, "Image27"), 240, 282, 110, 30);
  // Each visible button copies the English holder picture drawn in BuildButtonPictures and gets a
  // hand cursor.
  for (auto [button, face] : {std::pair{Image25, Image32}, {Image26, Image33}, {Image27, Image34}}) {
    button->Picture().Assign(face->Picture());
    button->SetCursor(crHandPoint);
  }
  Label34 = LabelAt(page, "Label34", Made("Label34"), 12, 324);
  Edit10 = Placed(MakeControl<TEdit>(page, "Edit10"), 12, 342, 342, 24);

  // The 177×177 preview stretches its picture to fit; the placeholders below are drawn at the same
  // size.
  Image3 = Placed(MakeControl<TImage>(page, "Image3"), 418, 28, 177, 177);
  Image3->SetStretch(true);
  Image3->SetColor(clWhite);
  Label52 = LabelAt(page, "Label52", "Edit Picture..", 418, 212);
  Bold(Label52);
  Label52->SetCursor(crHandPoint);
  Label33 = LabelAt(page, "Label33", "Kommentare / Comments:", 418, 282);
  // The label beside the box ends up at 438,305.
  CheckBox11 = BoxWithLabel<TCheckBox>(page, "CheckBox11", Label29, "Label29", 418, 304);
  CheckBox2 = Placed(MakeControl<TCheckBox>(page, "CheckBox2", "E-Mail"), 418, 326, 150, 20);
  // CheckBox12 and its label are made but kept hidden.
  CheckBox12 = BoxWithLabel<TCheckBox>(page, "CheckBox12", Label32, "Label32", 510, 304);
  CheckBox12->SetVisible(false);
  Label32->SetVisible(false);
  // All three start checked, the hidden CheckBox12 included.
  for (TCheckBox* box : {CheckBox11, CheckBox12, CheckBox2}) box->SetChecked(true);

  Image7 = MakeControl<TImage>(page, "Image7");
  Image52 = MakeControl<TImage>(page, "Image52");
  Image54 = MakeControl<TImage>(page, "Image54");
  Image55 = MakeControl<TImage>(page, "Image55");
  // Only Image7 and Image52 get a blank placeholder picture; all four images stay hidden.
  for (TImage* placeholder : {Image7, Image52})
    DrawButtonPicture(placeholder->Picture(), "", 177, 177, kPlaceholderFace);
  for (TImage* hidden : {Image7, Image52, Image54, Image55}) hidden->SetVisible(false);
  // The preview starts out showing the placeholder held in Image7.
  Image3->Picture().Assign(Image7->Picture());

  // The menu is owned by the form and is not attached to any control here.
  PopupMenu1 = MakeControl<TPopupMenu>(this, "PopupMenu1");
  const struct {
    TMenuItem*& item;
    const char* name;
    const char* caption;
    void (TForm1::*handler)(TObject*);
  } effects[] = {{Rotation1, "Rotation1", "Rotation", &TForm1::Rotation1Click},
                 {BrightnessHelligkeit1, "BrightnessHelligkeit1", "Brightness / Helligkeit",
                  &TForm1::BrightnessHelligkeit1Click},
                 {Kontrast1, "Kontrast1", "Contrast / Kontrast", &TForm1::Kontrast1Click},
                 {ColorsFarben1, "ColorsFarben1", "Colors / Farben", &TForm1::ColorsFarben1Click}};
  for (const auto& e : effects) {
    e.item = MakeControl<TMenuItem>(this, e.name, e.caption);
    // The handler is copied into the capture because e refers into the local effects array, which
    // no longer exists once the click arrives. Each item thus calls its own member function
    // through the pointer.
    e.item->OnClick = [this, handler = e.handler](TObject* s) { (this->*handler)(s); };
    // Items are added in table order: rotation, brightness, contrast, colours.
    PopupMenu1->Items()->Add(e.item);
  }
  OpenPictureDialog1 = MakeControl<TOpenPictureDialog>(this, "OpenPictureDialog1");
  // The filter alternates description and patterns; the first entry joins every pattern so all
  // accepted formats show at once.
  OpenPictureDialog1->Filter =
      "Alle gültigen Formate|*.jpg;*.jpeg;*.bmp;*.wmf;*.emf;*.gif|JPG|*.jpg|JPEG|*.jpeg|BMP|*.bmp|"
      "WMF|*.wmf|EMF|*.emf|GIF|*.gif";
  OpenPictureDialog1->Options |= ofAllowMultiSelect;
  // The hidden file list matches only GIF and JPG files.
  FileListBox1 = MakeControl<TFileListBox>(page, "FileListBox1");
  FileListBox1->SetMask("*.gif;*.jpg");
  FileListBox1->SetVisible(false);

  // Events are wired last, after every control they refer to exists.
  ListBox1->OnClick = [this](TObject* s) { ListBox1Click(s); };
  Edit10->OnKeyUp = [this](TObject* s, uint16_t& key, TShiftState shift) { Edit10KeyUp(s, key, shift); };
  Image25->OnClick = [this](TObject* s) { Image25Click(s); };
  Image26->OnClick = [this](TObject* s) { Image26Click(s); };
  Image27->OnClick = [this](TObject* s) { Image27Click(s); };
  BitBtn6->OnClick = [this](TObject* s) { BitBtn6Click(s); };
  BitBtn12->OnClick = [this](TObject* s) { BitBtn12Click(s); };
  Label52->OnClick = [this](TObject* s) { Label52Click(s); };
}

void TForm1::BuildTextsPage() {
  TTabSheet* page = TabSheet4;
  const struct {
    TShape*& shape;
    const char* shape_name;
    TLabel*& label;
    const char* label_name;
    TMemo*& memo;
    const char* memo_name;
    TImage*& load;
    const char* load_name;
  } texts[] = {{Shape6, "Shape6", Label17, "Label17", Memo3, "Memo3", Image28, "Image28"},
               {Shape7, "Shape7", Label18, "Label18", Memo4, "Memo4", Image29, "Image29"},
               {Shape8, "Shape8", Label19, "Label19", Memo5, "Memo5", Image30, "Image30"}};
  // The columns start at 8, 212 and 416 (a 204 step). That leaves 6 px between the 198-wide frames
  // and matches the three frames of the gallery page.
  int left = 8;
  for (const auto& t : texts) {
    t.shape = Frame(page, t.shape_name, left, 8, 198, 270, clBlack);
    t.label = LabelAt(page, t.label_name, Made(t.label_name), left + 10, 16);
    Bold(t.label);
    t.memo = Placed(MakeControl<TMemo>(page, t.memo_name), left + 10, 38, 178, 192);
    // The 178×30 load button copies the Image39 holder, which is drawn at 178 wide.
    t.load = Placed(MakeControl<TImage>(page, t.load_name), left + 10, 238, 178, 30);
    t.load->Picture().Assign(Image39->Picture());
    t.load->SetCursor(crHandPoint);
    // Copied into a local so the lambda captures the memo pointer by value rather than the table
    // entry, which no longer exists when the button is clicked.
    TMemo* memo = t.memo;
    t.load->OnClick = [this, memo](TObject*) { LoadExtraText(memo); };
    left += 204;
  }
  // The three options sit at y 296, below the frames' bottom edge at 8 + 270 = 278, and all start
  // checked.
  CheckBox4 = BoxWithLabel<TCheckBox>(page, "CheckBox4", Label20, "Label20", 14, 296);
  CheckBox5 = BoxWithLabel<TCheckBox>(page, "CheckBox5", Label21, "Label21", 140, 296);
  CheckBox6 = BoxWithLabel<TCheckBox>(page, "CheckBox6", Label23, "Label23", 270, 296);
  for (TCheckBox* box : {CheckBox4, CheckBox5, CheckBox6}) box->SetChecked(true);
  Image51 = PictureButton(page, "Image51", "Meta Tags..", 432, 290, 178, 30, kDialogFace);
  Image51->OnClick = [this](TObject* s) { Image51Click(s); };
  // LoadExtraText uses this dialog to fill the memo of the clicked column.
  OpenDialog1 = MakeControl<TOpenDialog>(this, "OpenDialog1");
  OpenDialog1->Filter = "TXT|*.txt|Alle|*.*";
}

void TForm1::BuildGalleryPage() {
  TTabSheet* page = TabSheet2;
  // Three 198×290 columns, the same positions as on the texts page.
  Shape2 = Frame(page, "Shape2", 8, 8, 198, 290, clSilver);
  Shape3 = Frame(page, "Shape3", 212, 8, 198, 290, clSilver);
  Shape10 = Frame(page, "Shape10", 416, 8, 198, 290, clSilver);

  BuildSizeGroup(page,
                 {Label3, RadioButton1, Label11, Edit1, UpDown1, Label8, RadioButton2, Label12, Label4, Edit2, UpDown2,
                  Label5, Edit3, UpDown3},
                 {"Label3", "RadioButton1", "Label11", "Edit1", "UpDown1", "Label8", "RadioButton2", "Label12",
                  "Label4", "Edit2", "UpDown2", "Label5", "Edit3", "UpDown3"});

  Label6 = LabelAt(page, "Label6", Made("Label6"), 222, 16);
  Label13 = LabelAt(page, "Label13", Made("Label13"), 222, 44);
  Edit4 = Placed(MakeControl<TEdit>(page, "Edit4", "My Gallery"), 222, 62, 178, 24);
  Label14 = LabelAt(page, "Label14", Made("Label14"), 222, 98);
  // Edit5 runs from 1 to 10 and Edit6 from 1 to 20, both starting at 3.
  UpDown4 = MakeNumberField(page, Edit5, "Edit5", "UpDown4", 1, 10, 3);
  PlaceNumberField(UpDown4, 336, 94, 64, 24);
  Label15 = LabelAt(page, "Label15", Made("Label15"), 222, 128);
  UpDown5 = MakeNumberField(page, Edit6, "Edit6", "UpDown5", 1, 20, 3);
  PlaceNumberField(UpDown5, 336, 124, 64, 24);
  // Built as a pick-only list of the English link choices, with the first selected. Timer1Timer
  // enables it only while RadioButton3 is checked, and disables CheckBox7, Label24 and UpDown6
  // when index 1 is chosen.
  ComboBox1 = Placed(MakeControl<TComboBox>(page, "ComboBox1"), 222, 158, 178, 26);
  ComboBox1->SetStyle(csDropDownList);
  for (const TCaptionRow& choice : kLinkChoiceCaptions) ComboBox1->Items().Add(choice.english);
  ComboBox1->SetItemIndex(0);
  CheckBox3 = BoxWithLabel<TCheckBox>(page, "CheckBox3", Label7, "Label7", 222, 196);
  CheckBox3->SetChecked(true);
  // Drawn with an empty caption and then given the Image36 picture, which is drawn at the same 180
  // width.
  Image21 = PictureButton(page, "Image21", "", 222, 258, 180, 30, kDialogFace);
  Image21->Picture().Assign(Image36->Picture());

  Label25 = LabelAt(page, "Label25", Made("Label25"), 426, 16);
  CheckBox7 = BoxWithLabel<TCheckBox>(page, "CheckBox7", Label24, "Label24", 426, 44);
  // Edit8 runs from 0 to 100 and starts at 10.
  UpDown6 = MakeNumberField(page, Edit8, "Edit8", "UpDown6", 0, 100, 10);
  PlaceNumberField(UpDown6, 548, 66, 58, 24);
  CheckBox8 = BoxWithLabel<TCheckBox>(page, "CheckBox8", Label26, "Label26", 426, 100);
  CheckBox9 = BoxWithLabel<TCheckBox>(page, "CheckBox9", Label27, "Label27", 426, 128);
  // Clicking the label opens Form11; Timer1Timer sets its font back to plain on every tick.
  Label27->SetHint("Click Me!");
  Label27->SetCursor(crHandPoint);
  CheckBox10 = BoxWithLabel<TCheckBox>(page, "CheckBox10", Label28, "Label28", 426, 156);
  // Timer1Timer enables the address edit only while CheckBox10 is checked.
  Edit9 = Placed(MakeControl<TEdit>(page, "Edit9", "http://"), 426, 180, 178, 24);
  Image22 = PictureButton(page, "Image22", "", 424, 222, 180, 30, kDialogFace);
  Image22->Picture().Assign(Image37->Picture());
  Image23 = PictureButton(page, "Image23", "", 424, 258, 180, 30, kDialogFace);
  Image23->Picture().Assign(Image38->Picture());
  for (TLabel* heading : {Label6, Label25}) Bold(heading);

  // The hidden panel holds the kind-of-run radios, with Web checked at first. Image31Click reads
  // RadioButton4 and RadioButton10 to decide whether to ask for a destination folder, and the mail
  // and PDF modes check RadioButton4 or RadioButton10.
  Panel1 = MakeControl<TPanel>(page, "Panel1");
  Panel1->SetVisible(false);
  RadioButton3 = MakeControl<TRadioButton>(Panel1, "RadioButton3", "Web");
  RadioButton4 = MakeControl<TRadioButton>(Panel1, "RadioButton4", "E-Mail");
  RadioButton5 = MakeControl<TRadioButton>(Panel1, "RadioButton5", "Thumbs");
  RadioButton10 = MakeControl<TRadioButton>(Panel1, "RadioButton10", "app");
  RadioButton3->SetChecked(true);
  CheckBox1 = MakeControl<TCheckBox>(page, "CheckBox1");
  CheckBox1->SetChecked(true);
  // The hidden label carries the default destination folder as its caption.
  Label2 = MakeControl<TLabel>(page, "Label2", DefaultDestinationFolder());
  Edit19 = MakeControl<TEdit>(page, "Edit19");
  Edit20 = MakeControl<TEdit>(page, "Edit20");
  Edit21 = MakeControl<TEdit>(page, "Edit21");
  ProgressBar4 = MakeControl<TProgressBar>(page, "ProgressBar4");
  // These controls are made but never shown.
  for (TControl* hidden : std::initializer_list<TControl*>{CheckBox1, Label2, Edit19, Edit20, Edit21, ProgressBar4})
    hidden->SetVisible(false);

  ProgressBar1 = Progress(page, "ProgressBar1", kStartTop + 8);
  // The Start button at 474,318, 136×34, is the same on every page that has one.
  Image31 = PictureButton(page, "Image31", "Start", 474, kStartTop, 136, 34, kStartFace);

  Image21->OnClick = [this](TObject* s) { Image21Click(s); };
  Image22->OnClick = [this](TObject* s) { Image22Click(s); };
  Image23->OnClick = [this](TObject* s) { Image23Click(s); };
  Label27->OnClick = [this](TObject* s) { Label27Click(s); };
  Image31->OnClick = [this](TObject* s) { Image31Click(s); };
}

void TForm1::BuildMailPage() {
  TTabSheet* page = TabSheet5;
  // Covers the whole page, like Image2 on the picture page.
  Image8 = Placed(MakeControl<TImage>(page, "Image8"), 0, 0, kPageWidth, kPageHeight);
  // Two 296-wide frames at 8 and 314 leave a 10 px gap between them.
  Shape9 = Frame(page, "Shape9", 8, 8, 296, 240, clGray);
  Shape11 = Frame(page, "Shape11", 314, 8, 296, 240, clGray);

  BuildSizeGroup(page,
                 {Label37, RadioButton6, Label38, Edit11, UpDown7, Label22, RadioButton7, Label39, Label40, Edit12,
                  UpDown8, Label41, Edit13, UpDown9},
                 {"Label37", "RadioButton6", "Label38", "Edit11", "UpDown7", "Label22", "RadioButton7", "Label39",
                  "Label40", "Edit12", "UpDown8", "Label41", "Edit13", "UpDown9"});

  Label42 = LabelAt(page, "Label42", Made("Label42"), 324, 16);
  Label43 = LabelAt(page, "Label43", Made("Label43"), 324, 44);
  // TakeMailLayout copies Edit14 into Edit4 and Edit15 into Edit5 when an e-mail run starts. The 1
  // to 10 range of Edit15 equals that of Edit5, so the copied number stays in range.
  Edit14 = Placed(MakeControl<TEdit>(page, "Edit14", "My Gallery"), 324, 62, 276, 24);
  Label44 = LabelAt(page, "Label44", Made("Label44"), 324, 102);
  UpDown10 = MakeNumberField(page, Edit15, "Edit15", "UpDown10", 1, 10, 3);
  PlaceNumberField(UpDown10, 440, 98, 64, 24);
  // Shares the Image36 picture and the Image21Click handler with the gallery page's button, so
  // both open Form7.
  Image15 = PictureButton(page, "Image15", "", 324, 206, 180, 30, kDialogFace);
  Image15->Picture().Assign(Image36->Picture());
  Bold(Label42);
  // Unlike the gallery page's size fields, these three cannot be typed into.
  for (TEdit* mirror : {Edit11, Edit12, Edit13}) mirror->SetReadOnly(true);

  ProgressBar2 = Progress(page, "ProgressBar2", kStartTop + 8);
  Image16 = PictureButton(page, "Image16", "Start", 474, kStartTop, 136, 34, kStartFace);
  // The mail page's buttons reuse the gallery page's handlers.
  Image15->OnClick = [this](TObject* s) { Image21Click(s); };
  Image16->OnClick = [this](TObject* s) { Image31Click(s); };
}

void TForm1::BuildThumbnailsPage() {
  TTabSheet* page = TabSheet6;
  BuildSizeGroup(page,
                 {Label1, RadioButton8, Label9, Edit16, UpDown11, Label30, RadioButton9, Label10, Label31, Edit17,
                  UpDown12, Label45, Edit18, UpDown13},
                 {"Label1", "RadioButton8", "Label9", "Edit16", "UpDown11", "Label30", "RadioButton9", "Label10",
                  "Label31", "Edit17", "UpDown12", "Label45", "Edit18", "UpDown13"});
  // As on the mail page, the thumbnail size numbers cannot be typed into.
  for (TEdit* mirror : {Edit16, Edit17, Edit18}) mirror->SetReadOnly(true);
  ProgressBar3 = Progress(page, "ProgressBar3", kStartTop + 8);
  Image17 = PictureButton(page, "Image17", "Start", 474, kStartTop, 136, 34, kStartFace);
  // Start here runs the same Image31Click as on the gallery page.
  Image17->OnClick = [this](TObject* s) { Image31Click(s); };
}

void TForm1::BuildPdfPage() {
  TTabSheet* page = TabSheet8;
  // A borderless panel over the whole page parents every PDF control.
  Panel3 = Placed(MakeControl<TPanel>(page, "Panel3"), 0, 0, kPageWidth, kPageHeight);
  Panel3->SetBevelOuter(bvNone);
  Label62 = LabelAt(Panel3, "Label62", Made("Label62"), 16, 14);
  Label60 = LabelAt(Panel3, "Label60", Made("Label60"), 16, 44);
  Edit26 = Placed(MakeControl<TEdit>(Panel3, "Edit26"), 170, 40, 300, 24);
  Label59 = LabelAt(Panel3, "Label59", Made("Label59"), 16, 74);
  Edit25 = Placed(MakeControl<TEdit>(Panel3, "Edit25"), 170, 70, 300, 24);
  Label61 = LabelAt(Panel3, "Label61", Made("Label61"), 16, 104);
  // ShowMainWindowInPdfMode fills Edit27 with today's short date.
  Edit27 = Placed(MakeControl<TEdit>(Panel3, "Edit27"), 170, 100, 140, 24);

  // RadioButton13 and RadioButton14 share Panel3, so they form one group. Their clicks check and
  // uncheck CheckBox9.
  RadioButton13 = Placed(MakeControl<TRadioButton>(Panel3, "RadioButton13", Made("RadioButton13")),
                         16, 144, 440, 22);
  Label55 = LabelAt(Panel3, "Label55", Made("Label55"), 40, 176);
  // Edit22 to Edit24 mirror Form11's three edits. ShowLimitsOnPdfPage copies them in, and
  // Image31Click copies them back when RadioButton10 is checked.
  Edit22 = Placed(MakeControl<TEdit>(Panel3, "Edit22"), 200, 172, 80, 24);
  Label57 = LabelAt(Panel3, "Label57", Made("Label57"), 40, 206);
  Edit23 = Placed(MakeControl<TEdit>(Panel3, "Edit23"), 200, 202, 80, 24);
  Label56 = LabelAt(Panel3, "Label56", Made("Label56"), 40, 236);
  Edit24 = Placed(MakeControl<TEdit>(Panel3, "Edit24"), 200, 232, 80, 24);
  Label58 = LabelAt(Panel3, "Label58", Made("Label58"), 300, 176);
  // A click on Label58 opens Form11 through Label51Click.
  Label58->SetCursor(crHandPoint);
  RadioButton14 = Placed(MakeControl<TRadioButton>(Panel3, "RadioButton14", Made("RadioButton14")), 16, 270, 440, 22);
  RadioButton13->SetChecked(true);
  for (TLabel* bold : {Label62, Label58}) Bold(bold);

  ProgressBar5 = Progress(page, "ProgressBar5", kStartTop + 8);
  // The bar is made on the page and then moved into Panel3 beside the other PDF controls.
  ProgressBar5->SetParent(Panel3);
  // Two identical Start buttons lie on the same spot with Image6 hidden. Both run Image31Click,
  // and SetRunControlsEnabled switches both.
  Image56 = PictureButton(Panel3, "Image56", "Start", 474, kStartTop, 136, 34, kStartFace);
  Image6 = PictureButton(Panel3, "Image6", "Start", 474, kStartTop, 136, 34, kStartFace);
  Image6->SetVisible(false);
  SaveDialog5 = MakeControl<TSaveDialog>(this, "SaveDialog5");
  SaveDialog5->Filter = "PDF Dateien|*.pdf";
  // The name the document gets, so an existing one is asked about first.
  SaveDialog5->DefaultExt = "pdf";
  SaveDialog5->NameToWrite = PdfDocumentFileName;
  // Plain assignment replaces every other dialog option, leaving only the overwrite prompt.
  SaveDialog5->Options = ofOverwritePrompt;
  // The report starts with a default file name and without outlines.
  PReport1.SetFileName("default.pdf");
  PReport1.SetUseOutlines(false);

  RadioButton13->OnClick = [this](TObject* s) { RadioButton11Click(s); };
  RadioButton14->OnClick = [this](TObject* s) { RadioButton12Click(s); };
  Label58->OnClick = [this](TObject* s) { Label51Click(s); };
  // Both Start buttons share one handler.
  for (TImage* start : {Image56, Image6}) start->OnClick = [this](TObject* s) { Image31Click(s); };
}
