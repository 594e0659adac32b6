/*
 * Builds the main wizard window: its style, the page control with six pages, each page's controls,
 * the main menu, dialogs and timers. The order of steps matters. BindMirrors and BindHover hook
 * handlers onto controls that the page builders create, and LoadSettings overwrites the defaults
 * that BuildMenus puts on the menu entries.
 */
#include "gallery/windows/main_window.h"

#include "gallery/common/web_addresses.h"
#include "gallery/windows/caption_tables.h"
#include "gallery/windows/project_file.h"
#include "platform/forms/named_control.h"

TForm1* Form1 = nullptr;
bool StartBuild = false;

namespace {

// Makes a tab sheet called `name`, captioned with its English text from the caption table, and
// attaches it to `pages`.
TTabSheet* Page(TPageControl* pages, const char* name) {
  TTabSheet* page = MakeControl<TTabSheet>(pages, name, English(kMainWindowCaptions, name));
  page->SetPageControl(pages);
  return page;
}

}  // namespace

TForm1::TForm1(TComponent* owner) : TForm(owner) {
  SetName("Form1");
  SetCaption("Mosaikum - " + MakerWebHost());
  SetBorderStyle(bsToolWindow);
  SetBorderIcons(biMinimize);
  SetFormStyle(fsStayOnTop);
  SetPosition(poScreenCenter);
  BuildMenus();
  SetClientWidth(625);
  SetClientHeight(425);

  // The page control fills the whole 625 x 425 client area.
  PageControl1 = Placed(MakeControl<TPageControl>(this, "PageControl1"), 0, 0, 625, 425);
  TabSheet1 = Page(PageControl1, "TabSheet1");
  TabSheet4 = Page(PageControl1, "TabSheet4");
  TabSheet2 = Page(PageControl1, "TabSheet2");
  TabSheet5 = Page(PageControl1, "TabSheet5");
  TabSheet6 = Page(PageControl1, "TabSheet6");
  TabSheet8 = Page(PageControl1, "TabSheet8");
  // These two pages keep their controls, but the user cannot reach them by clicking a tab.
  TabSheet2->SetTabVisible(false);
  TabSheet6->SetTabVisible(false);
  PageControl1->OnChanging = [this](TObject* s, bool& allow) { PageControl1Changing(s, allow); };
  PageControl1->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    PageControl1MouseDown(s, b, sh, x, y);
  };

  // Every later binding step reads the control pointers set here, so the page builders must run
  // first.
  BuildButtonPictures();
  BuildPicturePage();
  BuildTextsPage();
  BuildGalleryPage();
  BuildMailPage();
  BuildThumbnailsPage();
  BuildPdfPage();
  BindMirrors();
  BindHover();
  // Fixed thumbnail size on every page.
  for (TRadioButton* fixed : {RadioButton2, RadioButton7, RadioButton9}) fixed->SetChecked(true);
  // Runs after BuildMenus has set the defaults (both effects on, Deutsch checked), so stored
  // settings replace them.
  LoadSettings();

  SaveDialog1 = MakeControl<TSaveDialog>(this, "SaveDialog1");
  // The name the project gets, so an existing one is asked about first.
  SaveDialog1->DefaultExt = "tt2";
  SaveDialog1->NameToWrite = ProjectSaveName;
  SaveDialog1->Options = ofOverwritePrompt;
  OpenDialog2 = MakeControl<TOpenDialog>(this, "OpenDialog2");
  Timer1 = MakeControl<TTimer>(this, "Timer1");
  Timer2 = MakeControl<TTimer>(this, "Timer2");
  // Both timers tick every 500 ms into the same Timer1Timer, which gets the ticking timer as its
  // Sender.
  for (TTimer* timer : {Timer1, Timer2}) {
    timer->SetInterval(500);
    timer->OnTimer = [this](TObject* s) { Timer1Timer(s); };
  }
  OnClose = [this](TObject* s, TCloseAction& action) { FormClose(s, action); };
  OnShow = [this](TObject* s) { FormShow(s); };
  PageControl1->SetActivePage(TabSheet1);
}

void TForm1::BuildMenus() {
  MainMenu1 = MakeControl<TMainMenu>(this, "MainMenu1");
  // Creates a menu item, binds its click to `handler` through a member pointer when one is given,
  // and adds it under `menu` when one is given. Top-level menus pass null for both and are
  // attached at the end.
  const auto entry = [this](TMenuItem* menu, TMenuItem*& item, const char* name, const char* caption,
                            void (TForm1::*handler)(TObject*)) {
    item = MakeControl<TMenuItem>(this, name, caption);
    if (handler) item->OnClick = [this, handler](TObject* s) { (this->*handler)(s); };
    if (menu) menu->Add(item);
  };
  entry(nullptr, Gallery1, "Gallery1", English(kMainWindowCaptions, "Gallery1"), nullptr);
  entry(Gallery1, Save1, "Save1", English(kMainWindowCaptions, "Save1"), &TForm1::Save1Click);
  entry(Gallery1, Load1, "Load1", English(kMainWindowCaptions, "Load1"), &TForm1::Load1Click);
  entry(Gallery1, Exit1, "Exit1", English(kMainWindowCaptions, "Exit1"), &TForm1::Exit1Click);
  entry(nullptr, Animation1, "Animation1", "Animation", nullptr);
  entry(Animation1, AnAus1, "AnAus1", "Sound Effects", &TForm1::AnAus1Click);
  entry(Animation1, Color1, "Color1", "Color Effects", &TForm1::Color1Click);
  for (TMenuItem* effect : {AnAus1, Color1}) effect->SetChecked(true);
  entry(nullptr, EnglishDeutsch1, "EnglishDeutsch1", "English / Deutsch", nullptr);
  entry(EnglishDeutsch1, English1, "English1", "English", &TForm1::English1Click);
  entry(EnglishDeutsch1, Deutsch1, "Deutsch1", "Deutsch", &TForm1::Deutsch1Click);
  // The two language entries are radio items, and Deutsch starts checked.
  for (TMenuItem* language : {English1, Deutsch1}) language->SetRadioItem(true);
  Deutsch1->SetChecked(true);
  entry(nullptr, BackToAssist1, "BackToAssist1", English(kMainWindowCaptions, "BackToAssist1"),
        &TForm1::BackToAssist1Click);
  // The top-level menus go onto the bar only after their sub-entries exist.
  for (TMenuItem* menu : {Gallery1, Animation1, EnglishDeutsch1, BackToAssist1}) MainMenu1->Items()->Add(menu);
  SetMenu(MainMenu1);
}
