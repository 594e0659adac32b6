#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gallery/common/language.h"
#include "gallery/project/settings_file.h"
#include "gallery/windows/main_window.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/messages/application.h"
#include "tests/gallery/gallery_window_fixture.h"

namespace {

TEST(SettingsFile, LinesSetTheirKeysAsWholeCaseSensitiveLines) {
  struct Case {
    const char* text;
    bool sound;
    bool color;
    const char* language;
  } cases[] = {
      {"", true, true, "eng"},
      {"SOUND=ON\r\nCOLOR=ON\r\nLANG=eng\r\n", true, true, "eng"},
      {"SOUND=OFF\r\nCOLOR=OFF\r\nLANG=deu\r\n", false, false, "ger"},
      {"SOUND=ON\nCOLOR=OFF\nLANG=eng", true, false, "eng"},  // bare line feeds, no last line end
      {"SOUND=on\r\n", false, true, "eng"},                    // another letter case turns sound off
      {"SOUND=ON \r\n", false, true, "eng"},                   // so does anything more on the line
      {"xSOUND=ON\r\n", false, true, "eng"},
      {"COLOR=ON\r\n", true, true, "eng"},                     // keys without a line keep their defaults
      {"LANG=ENG\r\n", true, true, "ger"},                     // any other LANG line is German
      {"LANG=fra\r\n", true, true, "ger"},
      {"lang=eng\r\nsound=off\r\n", true, true, "eng"},        // lower-case keys are no keys
      {"LANG=deu\r\nLANG=eng\r\nSOUND=OFF\r\nSOUND=ON\r\n", true, true, "eng"},  // the last line wins
      {"# comment\r\n\r\nCOLOR=OFF\r\n", true, false, "eng"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const UserSettings s = ParseSettings(c.text);
    EXPECT_EQ(s.sound, c.sound);
    EXPECT_EQ(s.color, c.color);
    EXPECT_EQ(s.language, c.language);
  }
}

TEST(SettingsFile, WritesThreeLinesWithDeuForGerman) {
  EXPECT_EQ(SettingsText({true, true, "eng"}), "SOUND=ON\r\nCOLOR=ON\r\nLANG=eng\r\n");
  EXPECT_EQ(SettingsText({false, false, "ger"}), "SOUND=OFF\r\nCOLOR=OFF\r\nLANG=deu\r\n");
  EXPECT_EQ(SettingsText({true, false, "ger"}), "SOUND=ON\r\nCOLOR=OFF\r\nLANG=deu\r\n");
}

using SettingsWindow = GalleryWindows;

// A main window made as at program start, reading the settings file of the
// test's program folder.
std::unique_ptr<TForm1> StartedWindow() { return std::make_unique<TForm1>(); }

TEST_F(SettingsWindow, MissingFileStartsInEnglishWithBothEffects) {
  SetLanguage("ger");
  SetLanguageApplied(true);
  auto f = StartedWindow();
  EXPECT_TRUE(f->AnAus1->Checked());
  EXPECT_TRUE(f->Color1->Checked());
  EXPECT_TRUE(f->English1->Checked());
  EXPECT_FALSE(f->Deutsch1->Checked());
  EXPECT_EQ(LanguageCode, "eng");
  EXPECT_FALSE(LanguageApplied);
  EXPECT_TRUE(f->RadioButton2->Checked());
  EXPECT_TRUE(f->RadioButton7->Checked());
  EXPECT_TRUE(f->RadioButton9->Checked());
  EXPECT_EQ(f->ComboBox1->ItemIndex(), 0);
  EXPECT_FALSE(FileExists(SettingsFilePath()));  // reading makes no file
}

TEST_F(SettingsWindow, StartUpTakesTheFileAndExitWritesItBack) {
  WriteFileBytes(SettingsFilePath(), "SOUND=OFF\r\nCOLOR=OFF\r\nLANG=deu\r\n");
  auto f = StartedWindow();
  EXPECT_FALSE(f->AnAus1->Checked());
  EXPECT_FALSE(f->Color1->Checked());
  EXPECT_TRUE(f->Deutsch1->Checked());
  EXPECT_FALSE(f->English1->Checked());
  EXPECT_EQ(LanguageCode, "ger");

  // The program's own window saves on "Exit", also when the project is not saved.
  TForm1& main = *Form1;
  main.AnAus1->SetChecked(false);
  main.Color1->SetChecked(true);
  main.Show();
  main.Exit1->Click();
  Application().ResetTerminated();
  EXPECT_EQ(ReadFileBytes(SettingsFilePath()), "SOUND=OFF\r\nCOLOR=ON\r\nLANG=deu\r\n");

  SetLanguage("eng");
  main.SaveSettings();
  EXPECT_EQ(ReadFileBytes(SettingsFilePath()), "SOUND=OFF\r\nCOLOR=ON\r\nLANG=eng\r\n");
}

TEST_F(SettingsWindow, UnreadableFileIsReportedAndTheWindowStillStarts) {
  ForceDirectories(SettingsFilePath());  // a folder where the file should be
  std::string reported;
  Application().OnException = [&](TObject*, const std::exception& e) { reported = e.what(); };
  auto f = StartedWindow();
  Application().OnException = nullptr;
  EXPECT_NE(reported.find(SettingsFilePath()), std::string::npos) << reported;
  EXPECT_TRUE(f->AnAus1->Checked());
  EXPECT_TRUE(f->English1->Checked());
  EXPECT_THROW(f->SaveSettings(), EInOutError);
}

}  // namespace
