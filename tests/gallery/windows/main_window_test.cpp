/*
 * Drives the gallery program's main window (TForm1, reached as Form1) through the GalleryWindows
 * fixture and checks its layout, control defaults, mirrored up-down counters, linked size radios,
 * the enabling rules recomputed on each Timer1 tick, hover effects with their sounds, language
 * entries, every way of ending the program, and the page sets and runs of the PDF, mail, web and
 * thumbnail modes. The fixture records played sounds in `shell` and modal requests in `asked`. It
 * answers those requests through `answer` and `chosen_file`, so tests clear or set these before
 * acting, and counts then cover only their own steps. RunningMainWindow prepares a PDF run of four
 * large pictures and uses OnceWritten on PDFIMAGES/0.jpg to act in the middle of that run.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "gallery/common/build_state.h"
#include "gallery/common/language.h"
#include "gallery/project/settings_file.h"
#include "gallery/windows/background_dialog.h"
#include "gallery/windows/build_progress.h"
#include "gallery/windows/copyright_dialog.h"
#include "gallery/windows/folder_picker.h"
#include "gallery/windows/font_dialog.h"
#include "gallery/windows/head_editor.h"
#include "gallery/windows/limits_dialog.h"
#include "gallery/windows/main_window.h"
#include "gallery/windows/new_folder_dialog.h"
#include "gallery/windows/save_question.h"
#include "gallery/windows/start_screen.h"
#include "platform/core/dates.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/messages/application.h"
#include "platform/messages/dispatcher.h"
#include "tests/gallery/gallery_window_fixture.h"

namespace {

using MainWindow = GalleryWindows;

// Collects the Name of each page whose tab is visible, in page order, so a mode test can compare
// the whole visible set against one exact list.
std::vector<std::string> VisibleTabs(TForm1& f) {
  std::vector<std::string> tabs;
  for (int i = 0; i < f.PageControl1->PageCount(); ++i)
    if (f.PageControl1->Pages(i)->TabVisible()) tabs.push_back(f.PageControl1->Pages(i)->Name());
  return tabs;
}

// Counts only the PlaySound actions aimed at the given sound name; other shell actions and other
// sounds are ignored.
int Sounds(const std::vector<TShellAction>& shell, const std::string& name) {
  int count = 0;
  // The bool comparison adds 1 per match, so two entries into different frames give 2.
  for (const TShellAction& action : shell) count += action.kind == TShellAction::PlaySound && action.target == name;
  return count;
}

TEST_F(MainWindow, WindowPagesAndMenusAsCreated) {
  TForm1& f = *Form1;
  EXPECT_EQ(f.Caption(), "Mosaikum - www.mosaikum.example");
  EXPECT_EQ(f.ClientWidth(), 625);
  EXPECT_EQ(f.ClientHeight(), 425);
  EXPECT_EQ(f.FormStyle(), fsStayOnTop);
  EXPECT_EQ(f.BorderIcons(), biMinimize);
  // Pages(i) is compared by index, so this list fixes the page order as well as the captions;
  // moving a sheet in the page control breaks this loop.
  const std::vector<std::pair<TTabSheet*, std::string>> pages = {
      {f.TabSheet1, "Select Pictures"}, {f.TabSheet4, "Text / HTML-Extendet Code"}, {f.TabSheet2, "Create Gallery"},
      {f.TabSheet5, "Create E-Mail Gallery"}, {f.TabSheet6, "Create Thumbnails"}, {f.TabSheet8, "Mosaikum"}};
  for (size_t i = 0; i < pages.size(); ++i) {
    EXPECT_EQ(f.PageControl1->Pages(static_cast<int>(i)), pages[i].first);
    EXPECT_EQ(pages[i].first->Caption(), pages[i].second);
  }
  // These two sheets start with hidden tabs; the mode tests further down decide which sheets
  // become visible.
  EXPECT_FALSE(f.TabSheet2->TabVisible());
  EXPECT_FALSE(f.TabSheet6->TabVisible());

  // These defaults hold only when the fixture starts without a settings file; a saved choice would
  // change the checked entries.
  const std::vector<std::pair<TMenuItem*, bool>> checks = {
      {f.AnAus1, true}, {f.Color1, true}, {f.English1, true}, {f.Deutsch1, false}};  // no settings file
  // Streaming the item's name makes a failing row identify itself inside the loop.
  for (auto [item, checked] : checks) EXPECT_EQ(item->Checked(), checked) << item->Name();
  const std::vector<std::pair<TMenuItem*, std::string>> captions = {
      {f.Gallery1, "File"}, {f.Save1, "Save Gallery Settings"}, {f.Load1, "Load Gallery Settings"},
      {f.Exit1, "Exit"}, {f.Animation1, "Animation"}, {f.AnAus1, "Sound Effects"}, {f.Color1, "Color Effects"},
      {f.EnglishDeutsch1, "English / Deutsch"}, {f.English1, "English"}, {f.Deutsch1, "Deutsch"},
      {f.BackToAssist1, "Back To Assistant"}, {f.Rotation1, "Rotation"},
      {f.BrightnessHelligkeit1, "Brightness / Helligkeit"}, {f.Kontrast1, "Contrast / Kontrast"},
      {f.ColorsFarben1, "Colors / Farben"}};
  for (const auto& [item, caption] : captions) EXPECT_EQ(item->Caption(), caption) << item->Name();
  EXPECT_TRUE(f.English1->RadioItem());
  // Tests call Timer1Timer directly rather than waiting out the 500 ms interval.
  EXPECT_EQ(f.Timer1->Interval(), 500);
  EXPECT_EQ(f.Timer2->Interval(), 500);
}

TEST_F(MainWindow, ControlsOfEveryPageWithTheirDefaults) {
  TForm1& f = *Form1;
  // Captions are compared verbatim, spelling slips included, so correcting any displayed text
  // means updating this table.
  const std::vector<std::pair<TControl*, std::string>> texts = {
      {f.Label16, "Picture-List"}, {f.Label34, "Your Picture Comment.."}, {f.Label52, "Edit Picture.."},
      {f.Label29, "Gallery"}, {f.CheckBox2, "E-Mail"}, {f.Label32, "Fullview"},
      {f.Label17, "Over The Heading"}, {f.Label18, "Under The Heading"}, {f.Label19, "Under The Gallery"},
      {f.Label20, "Into Index"}, {f.Label21, "Into Gallery"}, {f.Label23, "Insert Full Picture"},
      {f.Label11, "% Relative to Orginal-Size"}, {f.Label12, "Fixed Size (Pix)"}, {f.Label13, "Heading"},
      {f.Label14, "Picture / Rows"}, {f.Label15, "Max. Rows / Page"}, {f.Label7, "Show Picture Infos"},
      {f.Label24, "Slide Show    in Sec:"}, {f.Label26, "In Specially Window"}, {f.Label27, "Internet Optimizes"},
      {f.Label28, "Http-Link To Page:"}, {f.Label43, "Heading"}, {f.Edit14, "My Gallery"},
      {f.Label55, "Max. Height (Pixels):"}, {f.Label57, "Max. Width (Pixels)(:"}, {f.Label56, "Max. Size(KByte)"},
      {f.Label58, "Settings.."}, {f.Label59, "Gallery Author:"}, {f.Label60, "Title"}, {f.Label61, "Date"},
      {f.RadioButton13, "Pictures Automatic Compressed With Following Rules:"},
      {f.RadioButton14, "Do Not Compress"}, {f.RadioButton10, "app"}};
  for (auto [control, text] : texts) EXPECT_EQ(control->Caption(), text) << control->Name();
  EXPECT_EQ(f.Label27->Hint(), "Click Me!");
  EXPECT_EQ(f.BitBtn6->Hint(), "Picture Up To List");
  EXPECT_EQ(f.BitBtn12->Hint(), "Picture Down To List");

  // These controls start hidden; for example, FileListBox1 only lists files through its mask and
  // is never shown.
  const std::vector<TControl*> hidden = {f.ListBox2, f.CheckBox12, f.Label32, f.Panel1, f.CheckBox1, f.Label2,
                                         f.Edit19, f.Edit20, f.Edit21, f.ProgressBar4, f.FileListBox1, f.Image7,
                                         f.Image52, f.Image54, f.Image55, f.Image6};
  for (TControl* control : hidden) EXPECT_FALSE(control->Visible()) << control->Name();
  EXPECT_EQ(f.FileListBox1->Mask(), "*.gif;*.jpg");
  // The six mirror edits are read-only, so their values come only from up-down clicks; the six PDF
  // page fields below stay editable.
  for (TEdit* mirror : {f.Edit11, f.Edit12, f.Edit13, f.Edit16, f.Edit17, f.Edit18})
    EXPECT_TRUE(mirror->ReadOnly()) << mirror->Name();
  for (TEdit* edit : {f.Edit22, f.Edit23, f.Edit24, f.Edit25, f.Edit26, f.Edit27})
    EXPECT_FALSE(edit->ReadOnly()) << edit->Name();
  // Each row ties an up-down to its range and to the edit it writes; Edit15 belongs to UpDown10
  // but is not among the read-only mirrors.
  const struct {
    TUpDown* updown;
    int low, high;
    TEdit* edit;
  } mirrors[] = {{f.UpDown7, 1, 100, f.Edit11},   {f.UpDown8, 1, 1000, f.Edit12},  {f.UpDown9, 1, 1000, f.Edit13},
                 {f.UpDown10, 1, 10, f.Edit15},   {f.UpDown11, 1, 100, f.Edit16},  {f.UpDown12, 1, 1000, f.Edit17},
                 {f.UpDown13, 1, 1000, f.Edit18}};
  for (const auto& m : mirrors) {
    EXPECT_EQ(m.updown->Min(), m.low) << m.updown->Name();
    EXPECT_EQ(m.updown->Max(), m.high) << m.updown->Name();
    EXPECT_EQ(m.updown->Associate(), m.edit) << m.updown->Name();
  }
  // Filter is read as a field here, unlike the accessor calls around it.
  EXPECT_EQ(f.SaveDialog5->Filter, "PDF Dateien|*.pdf");
  EXPECT_EQ(f.OpenDialog1->Filter, "TXT|*.txt|Alle|*.*");
  EXPECT_EQ(f.PReport1.FileName(), "default.pdf");
}

TEST_F(MainWindow, UpDownClicksCarryTheSizeAcrossThePages) {
  TForm1& f = *Form1;
  // Each case names the clicked up-down, its starting position, the up-downs expected to follow
  // it, and the edit that the run reads its size from.
  const struct {
    TUpDown* clicked;
    int start;
    std::vector<TUpDown*> follow;
    TEdit* run_edit;  // the edit the run reads, written by the mirrors' clicks
  } cases[] = {{f.UpDown8, 249, {f.UpDown2, f.UpDown12}, f.Edit2},
               {f.UpDown12, 30, {f.UpDown2, f.UpDown8}, f.Edit2},
               {f.UpDown7, 40, {f.UpDown1, f.UpDown11}, f.Edit1},
               {f.UpDown13, 70, {f.UpDown3, f.UpDown9}, f.Edit3},
               {f.UpDown2, 120, {f.UpDown8, f.UpDown12}, f.Edit2},
               {f.UpDown4, 5, {f.UpDown10}, f.Edit5},
               {f.UpDown10, 8, {f.UpDown4}, f.Edit5}};
  for (const auto& c : cases) {
    // Worked case: UpDown8 set to 249 and clicked up gives 250, so UpDown2 and UpDown12 both show
    // 250 and Edit2 reads "250".
    c.clicked->SetPosition(c.start);
    c.clicked->ClickButton(btNext);
    const int expected = c.start + 1;
    for (TUpDown* follower : c.follow) EXPECT_EQ(follower->Position(), expected) << c.clicked->Name();
    EXPECT_EQ(c.run_edit->Text(), std::to_string(expected)) << c.clicked->Name();
  }
  // Typing does not mirror.
  f.Edit2->SetText("77");
  // Edit12 still holds 121 from the UpDown2 case (120 + 1), which is the last case touching that
  // chain; typing into Edit2 did not carry over.
  EXPECT_EQ(f.Edit12->Text(), "121");
}

TEST_F(MainWindow, SizeRadiosOfOneRowCheckTogether) {
  TForm1& f = *Form1;
  // Checking one size radio checks its partners on the other pages: 2, 7 and 9 form one row, and
  // 1, 6 and 8 form the other.
  f.RadioButton7->SetChecked(true);
  for (TRadioButton* radio : {f.RadioButton2, f.RadioButton7, f.RadioButton9}) EXPECT_TRUE(radio->Checked());
  for (TRadioButton* radio : {f.RadioButton1, f.RadioButton6, f.RadioButton8}) EXPECT_FALSE(radio->Checked());
  f.RadioButton8->SetChecked(true);
  for (TRadioButton* radio : {f.RadioButton1, f.RadioButton6, f.RadioButton8}) EXPECT_TRUE(radio->Checked());
  for (TRadioButton* radio : {f.RadioButton2, f.RadioButton7, f.RadioButton9}) EXPECT_FALSE(radio->Checked());
  // The compression radios drive CheckBox9: "Do Not Compress" clears it, and the automatic rules
  // set it again.
  f.RadioButton14->SetChecked(true);
  EXPECT_FALSE(f.CheckBox9->Checked());
  f.RadioButton13->SetChecked(true);
  EXPECT_TRUE(f.CheckBox9->Checked());
}

TEST_F(MainWindow, EnablingRulesAfterOneTick) {
  TForm1& f = *Form1;
  // Each case sets the list size, the link checkbox, the link option, a mode radio and a size
  // radio, and then a single tick recomputes every enabled state.
  const struct {
    const char* name;
    int pictures;
    bool link_checkbox;
    int link_option;
    TRadioButton* mode;
    TRadioButton* size;
  } cases[] = {{"empty list, web, relative", 0, false, 0, f.RadioButton3, f.RadioButton1},
               {"pictures, mail, fixed", 2, true, 1, f.RadioButton4, f.RadioButton2},
               {"pictures, thumbnails, relative", 1, true, 0, f.RadioButton5, f.RadioButton1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both lists are cleared so pictures from an earlier case do not count toward this case's
    // total.
    f.ListBox1->Items().Clear();
    f.ListBox2->Items().Clear();
    for (int i = 0; i < c.pictures; ++i) AddEntry(dir.File("p" + std::to_string(i) + ".jpg"));
    f.CheckBox10->SetChecked(c.link_checkbox);
    f.ComboBox1->SetItemIndex(c.link_option);
    c.mode->SetChecked(true);
    c.size->SetChecked(true);
    f.Timer1Timer(f.Timer1);
    // The up and down buttons are enabled only while the list holds at least one picture.
    EXPECT_EQ(f.BitBtn6->Enabled(), c.pictures > 0);
    EXPECT_EQ(f.BitBtn12->Enabled(), c.pictures > 0);
    EXPECT_EQ(f.Edit9->Enabled(), c.link_checkbox);
    // The slide-show controls follow ComboBox1 and are enabled only while option 0 is chosen.
    for (TControl* control : std::vector<TControl*>{f.CheckBox7, f.Label24, f.UpDown6})
      EXPECT_EQ(control->Enabled(), c.link_option == 0) << control->Name();
    EXPECT_TRUE(f.Edit8->Enabled());
    // ComboBox1 itself is enabled only in the web mode, RadioButton3.
    EXPECT_EQ(f.ComboBox1->Enabled(), c.mode == f.RadioButton3);
    // Relative sizing enables the percentage field and disables both fixed-size pairs; fixed
    // sizing does the reverse.
    const bool relative = c.size == f.RadioButton1;
    for (TControl* control : std::vector<TControl*>{f.Edit1, f.UpDown1}) EXPECT_EQ(control->Enabled(), relative);
    for (TControl* control : std::vector<TControl*>{f.Edit2, f.UpDown2, f.Edit3, f.UpDown3})
      EXPECT_EQ(control->Enabled(), !relative);
    // The same tick also applies the current language.
    EXPECT_TRUE(LanguageApplied);
  }
}

TEST_F(MainWindow, FramesLightUpWithAHoverSoundOncePerEntry) {
  TForm1& f = *Form1;
  for (bool colors : {true, false}) {
    SCOPED_TRACE(colors ? "colour effects" : "outline effects");
    f.Color1->SetChecked(colors);
    shell.clear();
    // Two moves inside Shape2 play the sound once, because the sound marks entering a frame, not
    // each movement.
    f.Shape2->OnMouseMove(f.Shape2, 0, 5, 5);
    f.Shape2->OnMouseMove(f.Shape2, 0, 6, 5);
    EXPECT_EQ(Sounds(shell, "PLAY1"), 1);
    // With colour effects the lit frame gets a silver fill and a dotted pen; with outline effects
    // it keeps a white fill with a solid pen. Both modes use a gray pen.
    EXPECT_EQ(f.Shape2->Brush().Color(), colors ? clSilver : clWhite);
    EXPECT_EQ(f.Shape2->Pen().Style(), colors ? psDot : psSolid);
    EXPECT_EQ(f.Shape2->Pen().Color(), clGray);
    // Entering Shape3 returns Shape2 to the resting look (white fill, dotted silver pen) and
    // counts as a second entry.
    f.Shape3->OnMouseMove(f.Shape3, 0, 5, 5);
    EXPECT_EQ(Sounds(shell, "PLAY1"), 2);
    EXPECT_EQ(f.Shape2->Brush().Color(), clWhite);
    EXPECT_EQ(f.Shape2->Pen().Style(), psDot);
    EXPECT_EQ(f.Shape2->Pen().Color(), clSilver);
    EXPECT_EQ(f.Shape3->Pen().Color(), clGray);

    // Movement over a child control lights the frame around it.
    f.Memo4->OnMouseMove(f.Memo4, 0, 1, 1);  // inside Shape7
    EXPECT_EQ(f.Shape7->Pen().Color(), clGray);
    f.ListBox1->OnMouseMove(f.ListBox1, 0, 1, 1);  // inside Shape4
    // The count reaches 4 because the Memo4 entry was the third and the ListBox1 entry the fourth.
    EXPECT_EQ(Sounds(shell, "PLAY1"), 4);
    EXPECT_EQ(f.Shape4->Brush().Color(), colors ? clSilver : clWhite);
    f.Image2->OnMouseMove(f.Image2, 0, 1, 1);  // the page's background clears it
    EXPECT_EQ(f.Shape4->Brush().Color(), clWhite);
    EXPECT_EQ(f.Shape4->Pen().Style(), psDot);
    // Shape4 was cleared through the background, so moving onto it again counts as a fresh entry
    // and brings the count to 5.
    f.Shape4->OnMouseMove(f.Shape4, 0, 1, 1);
    EXPECT_EQ(Sounds(shell, "PLAY1"), 5);
    // Back to plain frames for the next round.
    f.Image2->OnMouseMove(f.Image2, 0, 1, 1);
    // Shape3's fill is reset by hand so the outline round starts from white frames.
    f.Shape3->Brush().SetColor(clWhite);
  }
  // The e-mail page always lights by fill.
  f.Shape11->OnMouseMove(f.Shape11, 0, 1, 1);
  // The loop ended with colour effects off, yet Shape11 still fills silver.
  EXPECT_EQ(f.Shape11->Brush().Color(), clSilver);
  EXPECT_EQ(f.Shape9->Brush().Color(), clWhite);
  f.Image8->OnMouseMove(f.Image8, 0, 1, 1);
  EXPECT_EQ(f.Shape11->Brush().Color(), clWhite);

  // With sound effects off, an entry leaves no shell action at all.
  f.AnAus1->SetChecked(false);
  shell.clear();
  f.Shape9->OnMouseMove(f.Shape9, 0, 1, 1);
  EXPECT_TRUE(shell.empty());
}

TEST_F(MainWindow, TextLinksUnderlineUnderTheMouse) {
  TForm1& f = *Form1;
  // Hovering a text link makes it bold and underlined. Label27 falls back to style 0 on the next
  // tick, while Label52 and Label58 fall back to bold when the page's background or panel is
  // entered.
  f.Label27->OnMouseMove(f.Label27, 0, 1, 1);
  EXPECT_EQ(f.Label27->Font().Style(), fsBold | fsUnderline);
  f.Timer1Timer(f.Timer1);
  EXPECT_EQ(f.Label27->Font().Style(), 0u);
  f.Label52->OnMouseMove(f.Label52, 0, 1, 1);
  EXPECT_EQ(f.Label52->Font().Style(), fsBold | fsUnderline);
  f.Image3->OnMouseMove(f.Image3, 0, 1, 1);
  EXPECT_EQ(f.Label52->Font().Style(), fsBold);
  f.Label58->OnMouseMove(f.Label58, 0, 1, 1);
  f.Panel3->OnMouseMove(f.Panel3, 0, 1, 1);
  EXPECT_EQ(f.Label58->Font().Style(), fsBold);
}

TEST_F(MainWindow, EffectAndLanguageEntries) {
  TForm1& f = *Form1;
  // Each click toggles its entry, so two clicks on Color1 leave it checked again.
  f.AnAus1->Click();
  EXPECT_FALSE(f.AnAus1->Checked());
  f.Color1->Click();
  f.Color1->Click();
  EXPECT_TRUE(f.Color1->Checked());

  // A switch applies the captions at once, before the next paint.
  SetLanguageApplied(true);
  // Deutsch1 is checked directly first so that the click on English1 is a real switch that must
  // clear Deutsch1.
  f.Deutsch1->SetChecked(true);
  f.English1->Click();
  EXPECT_TRUE(f.English1->Checked());
  EXPECT_FALSE(f.Deutsch1->Checked());
  EXPECT_EQ(LanguageCode, "eng");
  EXPECT_TRUE(LanguageApplied);
  EXPECT_EQ(f.Exit1->Caption(), "Exit");
  f.English1->Click();  // unchecking by a click changes nothing else
  EXPECT_FALSE(f.English1->Checked());
  EXPECT_EQ(LanguageCode, "eng");
  EXPECT_EQ(f.Exit1->Caption(), "Exit");
  // Choosing German sets the code "ger" and changes the captions at once, for example Exit1
  // becomes "Beenden".
  f.Deutsch1->Click();
  EXPECT_EQ(LanguageCode, "ger");
  EXPECT_TRUE(LanguageApplied);
  EXPECT_EQ(f.Exit1->Caption(), "Beenden");
}

TEST_F(MainWindow, ExitAsksToSaveAndEndsTheProgram) {
  TForm1& f = *Form1;
  f.Show();
  f.Exit1->Click();
  // Exit raises exactly one modal request: Form8 with the caption "Save Dialog".
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].form, Form8);
  EXPECT_EQ(asked[0].caption, "Save Dialog");
  EXPECT_FALSE(f.Visible());
  EXPECT_TRUE(Application().Terminated());
  // The terminated flag is reset so that it does not carry into later tests.
  Application().ResetTerminated();
}

// Every way out of the main window or the start screen asks whether to save
// the project while the list holds pictures, saves under the chosen name;
// a question closed instead keeps the program running as if nothing was
// asked; every way out writes the settings; a project save that fails keeps
// the program running.
TEST_F(MainWindow, ClosingAsksToSaveTheProjectAndSavesWhenTold) {
  TForm1& f = *Form1;
  // One listed picture is what makes every close in the table ask the save question.
  ListPictures(1, 64, 48);
  const std::function<void()> exit = [&f] { f.Exit1->Click(); };
  const std::function<void()> frame = [&f] { f.Widget()->close(); };  // the window manager's close
  const std::function<void()> start_screen = [] { VM->MTranBtn3Click(nullptr); };
  const std::function<void()> start_screen_frame = [] { VM->Widget()->close(); };
  // The fields record whether the save question appears (asks), whether the project file gets
  // written (saves), whether settings get written (settings), and whether the program ends (ends).
  const struct {
    const char* name;
    std::function<void()> close;
    int question;           // the answer to the save question
    const char* file;       // chosen in the save dialog (empty: cancelled)
    bool asks, saves, settings, ends;
  } cases[] = {
      {"Exit, Yes", exit, mrYes, "by-exit", true, true, true, true},
      {"Exit, Yes, no name", exit, mrYes, "", true, false, true, true},
      {"Exit, No", exit, mrNo, "unasked", true, false, true, true},
      {"Exit, the question closed", exit, mrCancel, "unasked", true, false, false, false},
      {"window frame, Yes", frame, mrYes, "by-frame", true, true, true, true},
      {"window frame, No", frame, mrNo, "unasked", true, false, true, true},
      {"window frame, the question closed", frame, mrCancel, "unasked", true, false, false, false},
      {"the start screen's Exit, Yes", start_screen, mrYes, "by-start-screen", true, true, true, true},
      {"the start screen's Exit, No", start_screen, mrNo, "unasked", true, false, true, true},
      {"the start screen's Exit, the question closed", start_screen, mrCancel, "unasked", true, false, false, false},
      {"the start screen's close box, Yes", start_screen_frame, mrYes, "by-close-box", true, true, true, true},
      {"the start screen's close box, the question closed", start_screen_frame, mrCancel, "unasked", true, false,
       false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only Form8 gets the case's answer; any other form gets mrNo.
    answer = [&c](const TModalRequest& r) { return r.form == Form8 ? c.question : mrNo; };
    // An empty name leaves chosen_file empty, which stands for a cancelled save dialog.
    chosen_file = *c.file ? dir.File(c.file) : "";
    // The settings file is deleted so that the later check sees only the write made by this close.
    DeleteFile(SettingsFilePath());
    asked.clear();
    f.Show();
    Dispatch(c.close);
    std::vector<TModalKind> kinds;
    for (const TModalRequest& r : asked) kinds.push_back(r.kind);
    // The expected sequence is the question form, followed by a save dialog only after Yes. "Exit,
    // Yes, no name" therefore expects both kinds even though nothing gets saved.
    std::vector<TModalKind> expected;
    if (c.asks) expected.push_back(TModalKind::mkForm);
    if (c.question == mrYes && c.asks) expected.push_back(TModalKind::mkSaveDialog);
    EXPECT_EQ(kinds, expected);
    if (!asked.empty()) {
      EXPECT_EQ(asked[0].form, Form8);
    }
    // The "unasked" rows use a name that the save dialog never returns, so they show that No or a
    // closed question writes no project under it.
    if (*c.file) {
      // The project is written under the chosen name with ".tt2" appended.
      EXPECT_EQ(FileExists(dir.File(std::string(c.file) + ".tt2")), c.saves);
    }
    EXPECT_EQ(FileExists(SettingsFilePath()), c.settings);
    EXPECT_EQ(Application().Terminated(), c.ends);
    // The main window goes with its own close; the start screen's leaves it up.
    const bool by_start_screen = std::string_view(c.name).starts_with("the start screen");
    // Worked cases: a closed question ends nothing, so the window stays; the start screen's Yes
    // ends the program but leaves the main window visible.
    EXPECT_EQ(f.Visible(), by_start_screen || !c.ends);
    Application().ResetTerminated();
  }

  // A project that cannot be written is reported and the window stays up.
  std::string reported;
  // The handler captures the report, which must name the unwritable path.
  Application().OnException = [&](TObject*, const std::exception& e) { reported = e.what(); };
  answer = [](const TModalRequest& r) { return r.form == Form8 ? mrYes : mrNo; };
  // This folder does not exist under dir, so writing the project fails.
  chosen_file = dir.File("missing/project");
  for (const auto& close : {exit, frame}) {
    reported.clear();
    f.Show();
    Dispatch(close);
    EXPECT_NE(reported.find(chosen_file), std::string::npos) << reported;
    EXPECT_TRUE(f.Visible());
    EXPECT_FALSE(Application().Terminated());
  }
  // Clearing the handler keeps it from reaching the local `reported`, which goes out of scope at
  // the end of the test.
  Application().OnException = nullptr;

  // With an empty list the start screen ends the program unasked.
  f.ListBox1->Items().Clear();
  for (const auto& close : {start_screen, start_screen_frame}) {
    asked.clear();
    Dispatch(close);
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(Application().Terminated());
    Application().ResetTerminated();
  }
}

// The language chosen on the start screen is kept however the program ends;
// a settings file that cannot be written is reported, naming it, and the
// program ends all the same.
TEST_F(MainWindow, SettingsAreKeptOnEveryEndAndAFailureDoesNotHoldTheProgram) {
  // The run starts in "eng" but must write LANG=deu, so MTranBtn5Click changes the language and
  // the end then stores the changed value.
  SetLanguage("eng");
  VM->MTranBtn5Click(nullptr);
  VM->MTranBtn3Click(nullptr);
  EXPECT_NE(ReadFileBytes(SettingsFilePath()).find("LANG=deu"), std::string::npos);
  EXPECT_TRUE(Application().Terminated());
  Application().ResetTerminated();

  DeleteFile(SettingsFilePath());
  // A folder in place of the file makes each write of the settings fail.
  ForceDirectories(SettingsFilePath());  // a folder of that name
  std::vector<std::string> reported;
  Application().OnException = [&](TObject*, const std::exception& e) { reported.push_back(e.what()); };
  const std::function<void()> ends[] = {[] { Form1->Exit1->Click(); }, [] { VM->MTranBtn3Click(nullptr); },
                                        [] { VM->Widget()->close(); }};
  for (const auto& end : ends) {
    reported.clear();
    Form1->Show();
    Dispatch(end);
    // Each end reports exactly one failure naming the settings path and still terminates.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find(SettingsFilePath()), std::string::npos) << reported[0];
    EXPECT_TRUE(Application().Terminated());
    Application().ResetTerminated();
  }
  Application().OnException = nullptr;
}

TEST_F(MainWindow, BackToAssistantGoesBackToTheStartScreen) {
  TForm1& f = *Form1;
  f.Show();
  // Going back hides the main window and makes VM the main form and visible; VM is hidden
  // afterward so later tests start with it down.
  f.BackToAssist1->Click();
  EXPECT_FALSE(f.Visible());
  EXPECT_EQ(MainForm(), VM);
  EXPECT_TRUE(VM->Visible());
  VM->Hide();
}

TEST_F(MainWindow, PdfModeShowsItsPagesAndStartsTheRunAtOnce) {
  TForm1& f = *Form1;
  ListPictures(1, 64, 48);
  ShowMainWindowInPdfMode();
  EXPECT_TRUE(f.Visible());
  // PDF mode shows only the picture page and TabSheet8 and preselects its own options: today's
  // date and the defaults 400 and 150.
  EXPECT_EQ(VisibleTabs(f), (std::vector<std::string>{"TabSheet1", "TabSheet8"}));
  EXPECT_EQ(f.PageControl1->ActivePage(), f.TabSheet1);
  EXPECT_TRUE(f.RadioButton10->Checked());
  EXPECT_TRUE(f.CheckBox9->Checked());
  EXPECT_EQ(f.Edit27->Text(), TodayShortDate());
  EXPECT_EQ(f.Edit22->Text(), "400");
  EXPECT_EQ(f.Edit24->Text(), "150");

  // The value typed into Edit23 is carried into Form11->Edit2 when the run starts.
  f.Edit23->SetText("500");
  f.Image56->Click();
  EXPECT_TRUE(StartBuild);
  EXPECT_EQ(Form11->Edit2->Text(), "500");
  // PDF mode starts without the folder picker, unlike the web and thumbnail modes.
  EXPECT_FALSE(Form2->Visible());
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked[0].kind, TModalKind::mkSaveDialog);  // the run asks where the document goes
  // Pictures are numbered from 0, so the single listed picture becomes PDFIMAGES/0.jpg.
  EXPECT_TRUE(FileExists(dir.Folder() + "PDFIMAGES/0.jpg"));
  f.Hide();
}

TEST_F(MainWindow, MailModeShowsItsPagesAndTakesTheMailHeading) {
  TForm1& f = *Form1;
  ListPictures(1, 64, 48);
  ShowMainWindowInMailMode();
  EXPECT_EQ(VisibleTabs(f), (std::vector<std::string>{"TabSheet1", "TabSheet4", "TabSheet5"}));
  EXPECT_TRUE(f.RadioButton4->Checked());
  // The mail Start copies Edit14's heading into Edit4 and writes OutMail/index.html containing it,
  // without opening the folder picker.
  f.Edit14->SetText("Urlaub");
  f.Image16->Click();
  EXPECT_EQ(f.Edit4->Text(), "Urlaub");
  EXPECT_FALSE(Form2->Visible());
  EXPECT_TRUE(FileExists(dir.Folder() + "OutMail/index.html"));
  EXPECT_NE(ReadFileBytes(dir.Folder() + "OutMail/index.html").find("Urlaub"), std::string::npos);
  f.Hide();
}

TEST_F(MainWindow, WebAndThumbnailsModesBuildOnlyAfterTheFolderPickersOk) {
  TForm1& f = *Form1;
  ListPictures(2, 64, 48);
  const struct {
    TRadioButton* mode;
    TImage* start;
    const char* file;  // what the run writes into the chosen folder
  } modes[] = {{f.RadioButton5, f.Image17, "th_1.jpg"}, {f.RadioButton3, f.Image31, "start.html"}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.file);
    m.mode->SetChecked(true);
    // Each mode gets its own folder, so one mode's output cannot satisfy the other mode's check.
    const std::string folder = dir.File(std::string("chosen-") + m.file);
    ForceDirectories(folder);
    Form2->DirectoryListBox1->SetDirectory(folder);
    m.start->Click();
    EXPECT_TRUE(Form2->Visible());
    EXPECT_EQ(Form2->Caption(), "Select Directory / Zielorder auswählen..");
    EXPECT_EQ(Form2->Label1->Caption(), "Select Gallary Destination / Wohin soll die Galerie gespeichert werden?:");
    EXPECT_FALSE(FileExists(folder + "/" + m.file));
    // OK hides the picker, stores the folder with a trailing "/" in Label2 and runs the build.
    // With two pictures numbered from 0, th_1.jpg is the last thumbnail written.
    Form2->BitBtn2->Click();
    EXPECT_FALSE(Form2->Visible());
    EXPECT_EQ(f.Label2->Caption(), folder + "/");
    EXPECT_TRUE(FileExists(folder + "/" + m.file));
  }
}

TEST_F(MainWindow, ButtonsAndLinksOpenTheirDialogsWithAClickSound) {
  TForm1& f = *Form1;
  const struct {
    TControl* control;
    TForm* dialog;
    bool sound;
  } cases[] = {{f.Image21, Form7, true},  {f.Image15, Form7, true},  {f.Image22, Form6, true},
               {f.Image23, Form9, true},  {f.Image51, Form14, true}, {f.Label27, Form11, false},
               {f.Label58, Form11, false}, {Form2->BitBtn1, Form3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control->Name());
    shell.clear();
    // Hiding the dialog first means that Visible proves it was this click that opened it.
    c.dialog->Hide();
    c.control->Click();
    EXPECT_TRUE(c.dialog->Visible());
    EXPECT_EQ(Sounds(shell, "PLAY2"), c.sound ? 1 : 0);
    c.dialog->Hide();
  }
}

TEST_F(MainWindow, ExtraTextsLoadFromAFileAndStayWhenItCannotBeRead) {
  TForm1& f = *Form1;
  WriteFileBytes(dir.File("above.txt"), "Willkommen\r\nin K\xF6ln\r\n");
  std::string chosen = dir.File("above.txt");
  // The answerer records the request and returns `chosen` with OK; `chosen` is captured by
  // reference, so reassigning it later changes the reply.
  SetModalAnswerer([&](const TModalRequest& request) {
    asked.push_back(request);
    TModalAnswer reply;
    reply.modal_result = mrOk;
    reply.files = {chosen};
    return reply;
  });
  f.Memo3->SetText("old");
  f.Image28->Click();
  ASSERT_EQ(asked.size(), 1u);
  // The open dialog uses the same filter as OpenDialog1.
  EXPECT_EQ(asked[0].filter, "TXT|*.txt|Alle|*.*");
  // The CRLF lines split into two lines with no trailing empty line, and the one non-ASCII byte
  // comes back as a two-byte sequence.
  EXPECT_EQ(f.Memo3->Lines().Lines(), (std::vector<std::string>{"Willkommen", "in K\xC3\xB6ln"}));
  EXPECT_EQ(Sounds(shell, "PLAY2"), 1);

  chosen = dir.File("missing.txt");
  f.Memo5->SetText("kept");
  // A file that cannot be read raises EInOutError, and the memo keeps its old text, so the text is
  // replaced only after a successful read.
  EXPECT_THROW(f.LoadExtraText(f.Memo5), EInOutError);
  EXPECT_EQ(f.Memo5->Text(), "kept");
}

TEST_F(MainWindow, ChangingPagesPreparesTheGalleryProgressBar) {
  TForm1& f = *Form1;
  ListPictures(3, 16, 16);
  f.ProgressBar1->SetPosition(2);
  bool allow = true;
  // Changing pages is allowed and resets ProgressBar1 for the run: Max becomes the picture count
  // (3) and Position drops from 2 to 0.
  f.PageControl1->OnChanging(f.PageControl1, allow);
  EXPECT_TRUE(allow);
  EXPECT_EQ(f.ProgressBar1->Max(), 3);
  EXPECT_EQ(f.ProgressBar1->Position(), 0);
  shell.clear();
  f.PageControl1->OnMouseDown(f.PageControl1, mbLeft, 0, 5, 5);
  EXPECT_EQ(Sounds(shell, "PLAY2"), 1);
}

TEST_F(MainWindow, FolderPickersOkBuildsNothingWithoutStart) {
  // With StartBuild off, the picker's OK leaves the picker up and writes no thumbnail.
  SetStartBuild(false);
  ListPictures(1, 64, 48);
  const std::string folder = dir.File("chosen");
  ForceDirectories(folder);
  Form2->DirectoryListBox1->SetDirectory(folder);
  Form2->Show();
  Form2->BitBtn2->Click();
  EXPECT_TRUE(Form2->Visible());
  EXPECT_FALSE(FileExists(folder + "/th_0.jpg"));
  Form2->Hide();
}

TEST_F(MainWindow, EntriesThatChangeTheListAreOffDuringARunAndBackAfterAFailure) {
  TForm1& f = *Form1;
  ListPictures(1, 64, 48);
  WriteFileBytes(dir.File("broken.jpg"), "not a picture");
  // A file that is not a picture follows one good picture, so the run fails partway through.
  AddEntry(dir.File("broken.jpg"));
  const std::vector<TControl*> list_controls = {f.Image25, f.Image26, f.Image27, f.BitBtn6,  f.BitBtn12, f.Label52,
                                                f.Image31, f.Image16, f.Image17, f.Image56, f.Image6};
  const std::vector<TMenuItem*> entries = {f.Save1, f.Load1, f.Exit1, f.English1, f.Deutsch1, f.BackToAssist1};
  std::vector<bool> during;
  // The overwrite question comes while the run is going.
  ForceDirectories(dir.Folder() + "out");
  WriteFileBytes(dir.Folder() + "out/th_0.jpg", "old");
  answer = [&](const TModalRequest&) {
    for (TControl* control : list_controls) during.push_back(control->Enabled());
    for (TMenuItem* entry : entries) during.push_back(entry->Enabled());
    f.Timer1Timer(f.Timer1);  // a tick meanwhile keeps them off
    for (TControl* control : list_controls) during.push_back(control->Enabled());
    return mrYes;
  };
  // The broken picture makes RunBuild throw; afterwards every control and menu entry must be
  // enabled again and Building false.
  EXPECT_THROW(f.RunBuild(), Exception);
  EXPECT_EQ(during, std::vector<bool>(during.size(), false));
  // An empty sample would pass the all-false check vacuously, so the question must actually have
  // been asked.
  EXPECT_FALSE(during.empty());
  for (TControl* control : list_controls) EXPECT_TRUE(control->Enabled()) << control->Name();
  for (TMenuItem* entry : entries) EXPECT_TRUE(entry->Enabled()) << entry->Name();
  EXPECT_FALSE(f.Building());
}

// PDF mode with pictures big enough that the run lets messages through
// between them.
class RunningMainWindow : public MainWindow {
 protected:
  // Four 640x480 pictures make the run long enough to act in its middle; chosen_file answers the
  // Save As.
  void SetUp() override {
    MainWindow::SetUp();
    ListPictures(4, 640, 480);
    ShowMainWindowInPdfMode();
    chosen_file = dir.File("galerie.pdf");
  }
  // Hiding Form1 and resetting the flag undo what a run or a close during a run leaves behind.
  void TearDown() override {
    Form1->Hide();
    Application().ResetTerminated();
    MainWindow::TearDown();
  }
  // Returns the kinds of the recorded modal requests in order, so a test can compare the whole
  // sequence at once.
  std::vector<TModalKind> Kinds() const {
    std::vector<TModalKind> kinds;
    for (const TModalRequest& r : asked) kinds.push_back(r.kind);
    return kinds;
  }
};

// A second click on any Start while the run goes on (the rest of a double
// click) starts nothing: one Save As, one document.
TEST_F(RunningMainWindow, StartDuringARunStartsNothing) {
  TForm1& f = *Form1;
  int clicks = 0;
  // Once the first picture is written, each Start must already be disabled; clicking it anyway
  // must start nothing.
  OnceWritten(dir.File("PDFIMAGES/0.jpg"), [&f, &clicks] {
    for (TControl* start : std::initializer_list<TControl*>{f.Image56, f.Image31, f.Image16, f.Image17}) {
      EXPECT_FALSE(start->Enabled()) << start->Name();
      start->Click();
      ++clicks;
    }
  });
  f.Image56->Click();
  EXPECT_EQ(clicks, 4);
  // Exactly one Save As followed by one notice form shows that only one run took place.
  EXPECT_EQ(Kinds(), (std::vector<TModalKind>{TModalKind::mkSaveDialog, TModalKind::mkForm}));
  EXPECT_TRUE(FileExists(dir.File("galerie.pdf")));
  EXPECT_TRUE(f.Image56->Enabled());
  EXPECT_FALSE(f.Building());
}

// The window manager's close during a run cancels it; once the run has
// stopped, without its document and its notice, the window closes as it
// would have: the save question, and the program ends.
TEST_F(RunningMainWindow, ACloseDuringARunStopsItAndThenCloses) {
  TForm1& f = *Form1;
  // A window manager close arrives after the first picture is written.
  OnceWritten(dir.File("PDFIMAGES/0.jpg"), [&f] { f.Widget()->close(); });
  f.Image56->Click();
  // Only the save question appears; the stopped run raises neither a Save As nor a notice.
  EXPECT_EQ(Kinds(), std::vector<TModalKind>{TModalKind::mkForm});
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked[0].form, Form8);  // the save question, answered No
  // The fourth picture (index 3) is never written and no PDF exists, so the run stopped early and
  // left no document.
  EXPECT_FALSE(FileExists(dir.File("PDFIMAGES/3.jpg")));
  EXPECT_TRUE(FindFiles(dir.Folder(), "*.pdf").empty());
  EXPECT_TRUE(Application().Terminated());
  EXPECT_FALSE(f.Visible());
  EXPECT_FALSE(Form12->Visible());
  EXPECT_FALSE(f.Building());
  // Once the deferred close has been carried out, CloseAfterRun is clear again.
  EXPECT_FALSE(f.CloseAfterRun());
}

// The Create window's close box cancels as its button does; the run then
// ends as a cancelled run: the document of the pictures done so far.
TEST_F(RunningMainWindow, TheCreateWindowsCloseBoxCancels) {
  // Closing Form12 acts like its cancel button: ContinueBuild turns false, the fourth picture is
  // skipped, and the document of the pictures done so far is still saved without ending the
  // program.
  OnceWritten(dir.File("PDFIMAGES/0.jpg"), [] { Form12->Widget()->close(); });
  Form1->Image56->Click();
  EXPECT_FALSE(ContinueBuild);
  EXPECT_FALSE(FileExists(dir.File("PDFIMAGES/3.jpg")));
  EXPECT_EQ(Kinds(), (std::vector<TModalKind>{TModalKind::mkSaveDialog, TModalKind::mkForm}));
  EXPECT_FALSE(Application().Terminated());
  EXPECT_TRUE(Form1->Visible());
}

}  // namespace
