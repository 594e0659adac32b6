#pragma once

#include <optional>
#include <string>

#include "platform/forms/buttons.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/edits.h"
#include "platform/forms/folder_lists.h"
#include "platform/forms/form.h"
#include "platform/forms/list_controls.h"
#include "platform/forms/menus.h"
#include "platform/forms/page_control.h"
#include "platform/forms/range_controls.h"
#include "platform/forms/static_controls.h"
#include "platform/messages/timer.h"
#include "pdf/report.h"

// Set by Start; the folder picker's OK runs the build only while it is set.
extern bool StartBuild;

// The main wizard window: its option controls, the picture list and the
// build run. The controls' names are the interface that the build run, the
// project file and the dialogs read and write.
class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* owner = nullptr);

  TPageControl* PageControl1;
  TTabSheet* TabSheet1;  // "Select Pictures"
  TTabSheet* TabSheet4;  // "Text / HTML-Extendet Code"
  TTabSheet* TabSheet2;  // "Create Gallery"
  TTabSheet* TabSheet5;  // "Create E-Mail Gallery"
  TTabSheet* TabSheet6;  // "Create Thumbnails"
  TTabSheet* TabSheet8;  // "Mosaikum" (gallery document in PDF)

  // Output mode: exactly one of the four is checked.
  TPanel* Panel1;
  TRadioButton* RadioButton3;   // web gallery
  TRadioButton* RadioButton4;   // e-mail gallery
  TRadioButton* RadioButton5;   // thumbnails only
  TRadioButton* RadioButton10;  // gallery document in PDF

  // The picture list page.
  TImage* Image2;  // page background
  TShape* Shape4;
  TLabel* Label16;  // "Picture-List"
  TListBox* ListBox1;  // picture paths, in gallery order
  TListBox* ListBox2;  // their comments (hidden), " " for none
  TImage* Image3;      // preview of the selected picture
  TLabel* Label52;     // "Edit Picture.."
  TLabel* Label34;     // "Your Picture Comment.."
  TEdit* Edit10;       // comment of the selected picture
  TImage* Image25;     // add
  TImage* Image26;     // delete
  TImage* Image27;     // clear
  TBitBtn* BitBtn6;    // up
  TBitBtn* BitBtn12;   // down
  TLabel* Label33;     // "Show Comments In:"
  TCheckBox* CheckBox11;
  TLabel* Label29;  // "Gallery"
  TCheckBox* CheckBox12;
  TLabel* Label32;  // "Fullview" (hidden with its box)
  TCheckBox* CheckBox2;  // "E-Mail"
  TImage* Image7;   // placeholders shown after a delete or clear
  TImage* Image52;
  TImage* Image54;  // the picture editor's working and pristine copies
  TImage* Image55;
  TPopupMenu* PopupMenu1;
  TMenuItem* Rotation1;
  TMenuItem* BrightnessHelligkeit1;
  TMenuItem* Kontrast1;
  TMenuItem* ColorsFarben1;
  TOpenPictureDialog* OpenPictureDialog1;
  TFileListBox* FileListBox1;  // hidden, mask "*.gif;*.jpg"

  // The extra texts page.
  TShape* Shape6;
  TShape* Shape7;
  TShape* Shape8;
  TLabel* Label17;
  TLabel* Label18;
  TLabel* Label19;
  TMemo* Memo3;  // above the heading
  TMemo* Memo4;  // below the heading
  TMemo* Memo5;  // below the gallery
  TImage* Image28;  // load buttons of the three texts
  TImage* Image29;
  TImage* Image30;
  TCheckBox* CheckBox4;
  TLabel* Label20;
  TCheckBox* CheckBox5;
  TLabel* Label21;
  TCheckBox* CheckBox6;
  TLabel* Label23;
  TImage* Image51;  // the HTML head editor
  TOpenDialog* OpenDialog1;

  // The web gallery page: thumbnail size, HTML and full-picture options.
  TShape* Shape2;
  TShape* Shape3;
  TShape* Shape10;
  TLabel* Label3;
  TRadioButton* RadioButton1;
  TLabel* Label11;
  TRadioButton* RadioButton2;
  TLabel* Label12;
  TEdit* Edit1;
  TUpDown* UpDown1;
  TLabel* Label8;  // "%"
  TLabel* Label4;
  TEdit* Edit2;
  TUpDown* UpDown2;
  TLabel* Label5;
  TEdit* Edit3;
  TUpDown* UpDown3;
  TLabel* Label6;
  TLabel* Label13;
  TEdit* Edit4;
  TLabel* Label14;
  TEdit* Edit5;
  TUpDown* UpDown4;
  TLabel* Label15;
  TEdit* Edit6;
  TUpDown* UpDown5;
  TComboBox* ComboBox1;
  TCheckBox* CheckBox3;
  TLabel* Label7;
  TLabel* Label25;
  TCheckBox* CheckBox7;
  TLabel* Label24;
  TEdit* Edit8;
  TUpDown* UpDown6;
  TCheckBox* CheckBox8;
  TLabel* Label26;
  TCheckBox* CheckBox9;
  TLabel* Label27;  // "Internet Optimizes": opens the limits
  TCheckBox* CheckBox10;
  TLabel* Label28;
  TEdit* Edit9;
  TImage* Image21;  // fonts and colours
  TImage* Image22;  // background picture
  TImage* Image23;  // copyright note
  TCheckBox* CheckBox1;  // hidden; kept in projects only
  TLabel* Label2;        // hidden: destination folder, ending in "/"
  TEdit* Edit19;         // hidden copies of the limits
  TEdit* Edit20;
  TEdit* Edit21;
  TProgressBar* ProgressBar1;
  TProgressBar* ProgressBar4;  // hidden
  TImage* Image31;  // Start

  // The e-mail gallery page (mirrors of the web gallery page).
  TImage* Image8;  // page background
  TShape* Shape9;
  TShape* Shape11;
  TLabel* Label37;
  TRadioButton* RadioButton6;
  TLabel* Label38;
  TRadioButton* RadioButton7;
  TLabel* Label39;
  TEdit* Edit11;
  TUpDown* UpDown7;
  TLabel* Label22;  // "%"
  TLabel* Label40;
  TEdit* Edit12;
  TUpDown* UpDown8;
  TLabel* Label41;
  TEdit* Edit13;
  TUpDown* UpDown9;
  TLabel* Label42;
  TLabel* Label43;
  TEdit* Edit14;
  TLabel* Label44;
  TEdit* Edit15;
  TUpDown* UpDown10;
  TImage* Image15;  // fonts and colours
  TProgressBar* ProgressBar2;
  TImage* Image16;  // Start

  // The thumbnails page (mirrors of the web gallery page).
  TLabel* Label1;
  TRadioButton* RadioButton8;
  TLabel* Label9;
  TRadioButton* RadioButton9;
  TLabel* Label10;
  TEdit* Edit16;
  TUpDown* UpDown11;
  TLabel* Label30;  // "%"
  TLabel* Label31;
  TEdit* Edit17;
  TUpDown* UpDown12;
  TLabel* Label45;
  TEdit* Edit18;
  TUpDown* UpDown13;
  TProgressBar* ProgressBar3;
  TImage* Image17;  // Start

  // The gallery document page.
  TPanel* Panel3;
  TLabel* Label62;  // "PDF Description:"
  TLabel* Label60;
  TEdit* Edit26;  // title
  TLabel* Label59;
  TEdit* Edit25;  // author
  TLabel* Label61;
  TEdit* Edit27;  // date
  TRadioButton* RadioButton13;
  TRadioButton* RadioButton14;
  TLabel* Label55;
  TEdit* Edit22;  // maximum height
  TLabel* Label57;
  TEdit* Edit23;  // maximum width
  TLabel* Label56;
  TEdit* Edit24;  // maximum file size in KB
  TLabel* Label58;  // "Settings..": opens the limits
  TProgressBar* ProgressBar5;
  TImage* Image56;  // Start
  TImage* Image6;   // Start (hidden)
  TSaveDialog* SaveDialog5;
  TPReport PReport1;

  // Hidden holders of the language-dependent button pictures.
  TImage* Image32;
  TImage* Image33;
  TImage* Image34;
  TImage* Image36;
  TImage* Image37;
  TImage* Image38;
  TImage* Image39;
  TImage* Image41;
  TImage* Image42;
  TImage* Image43;
  TImage* Image45;
  TImage* Image46;
  TImage* Image47;
  TImage* Image48;

  TSaveDialog* SaveDialog1;  // projects
  TOpenDialog* OpenDialog2;
  TTimer* Timer1;
  TTimer* Timer2;

  TMainMenu* MainMenu1;
  TMenuItem* Gallery1;  // "File"
  TMenuItem* Save1;
  TMenuItem* Load1;
  TMenuItem* Exit1;
  TMenuItem* Animation1;
  TMenuItem* AnAus1;  // "Sound Effects"
  TMenuItem* Color1;  // "Color Effects"
  TMenuItem* EnglishDeutsch1;
  TMenuItem* English1;
  TMenuItem* Deutsch1;
  TMenuItem* BackToAssist1;

  // The build run: turns the picture list into the gallery of the output mode.
  void BitBtn2Click(TObject* Sender);
  // Writes the web gallery's start.html into `Folder`: links to the gallery
  // pages of `Count` pictures at `PerRow` x `Rows` to a page.
  void indexprint(int PerRow, int Rows, const std::string& Folder, int Count);
  // Runs the build with the menu entries and list buttons that change the
  // list or the options disabled, and enables them again however it ends.
  void RunBuild();
  bool Building() const { return building_; }
  // The window was closed during the run: the run stops without its end
  // steps, and the window closes once it has.
  bool CloseAfterRun() const { return close_after_run_; }

  // Start, timers and pages.
  void Image31Click(TObject* Sender);
  // In e-mail mode the e-mail page's heading and pictures per row are the
  // gallery's: they go into the fields the run reads and a project keeps.
  void TakeMailLayout();
  void Timer1Timer(TObject* Sender);
  void PageControl1Changing(TObject* Sender, bool& AllowChange);
  void PageControl1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image21Click(TObject* Sender);
  void Image22Click(TObject* Sender);
  void Image23Click(TObject* Sender);
  void Image51Click(TObject* Sender);
  void Label27Click(TObject* Sender);
  void Label51Click(TObject* Sender);
  void LoadExtraText(TMemo* memo);  // Image28Click, Image29Click, Image30Click
  void RadioButton11Click(TObject* Sender);
  void RadioButton12Click(TObject* Sender);

  // Menus and closing.
  void AnAus1Click(TObject* Sender);
  void Color1Click(TObject* Sender);
  void English1Click(TObject* Sender);
  void Deutsch1Click(TObject* Sender);
  void Save1Click(TObject* Sender);
  void Load1Click(TObject* Sender);
  void Exit1Click(TObject* Sender);
  void BackToAssist1Click(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  // Asks whether to save the gallery project and saves it when told to.
  // False when the question was closed instead: the program goes on.
  bool AskToSaveProject();
  // Applies the caption tables of a language code.
  void SetLang(const std::string& code);
  // Applies the chosen language unless it is applied already: at start
  // before the first window shows, after each switch, and on each tick.
  void ApplyLanguage();
  // Reads settings.dat into the effect and language entries (start-up).
  void LoadSettings();
  // Writes settings.dat.
  void SaveSettings();
  // Writes settings.dat as the program ends; a failure is reported.
  void SaveSettingsOnExit();

  // The picture list.
  void BitBtn1Click(TObject* Sender);  // add
  void ListBox1Click(TObject* Sender);
  void Edit10KeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void Image25Click(TObject* Sender);
  void Image26Click(TObject* Sender);
  void Image27Click(TObject* Sender);
  void BitBtn3Click(TObject* Sender);  // delete
  void BitBtn4Click(TObject* Sender);  // clear
  void BitBtn6Click(TObject* Sender);  // up
  void BitBtn12Click(TObject* Sender); // down
  void Label52Click(TObject* Sender);
  // The selected entry when the picture editor may work on it; else shows
  // why not and gives nothing.
  std::optional<std::string> EditablePicture();
  void Rotation1Click(TObject* Sender);
  void BrightnessHelligkeit1Click(TObject* Sender);
  void Kontrast1Click(TObject* Sender);
  void ColorsFarben1Click(TObject* Sender);

  // Frame highlight under the mouse.
  void ShapeHover(TShape* shape);
  void LinkHover(TLabel* label);
  void LinkPlain(TLabel* label);
  void ClearPicturePageHover();
  void ClearMailPageHover();

 private:
  void BuildPicturePage();
  void BuildTextsPage();
  void BuildGalleryPage();
  void BuildMailPage();
  void BuildThumbnailsPage();
  void BuildPdfPage();
  void BuildButtonPictures();
  void BuildMenus();
  void BindMirrors();
  void BindHover();
  void MoveSelection(int step);
  void StopPreviewAnimation();
  void FormShow(TObject* Sender);
  void SetRunControlsEnabled(bool enabled);
  bool building_ = false;
  bool close_after_run_ = false;
  TShape* hovered_shape_ = nullptr;
};

extern TForm1* Form1;

// What the start screen's two gallery buttons do to the main window, apart
// from their click sound.
void ShowMainWindowInPdfMode();
void ShowMainWindowInMailMode();
// The PDF page's limit fields show the limits dialog's limits, which Start
// in PDF mode takes from them.
void ShowLimitsOnPdfPage();
