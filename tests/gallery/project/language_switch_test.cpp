/*
 * Checks that choosing a language from the main window's menu, followed by one call of its timer
 * handler, sets captions of several windows, the link combo's items and the program-wide link
 * words to that language. Each row of the table names a target, reads its text back from the live
 * windows and gives the German and English text expected; `ExpectLanguage` walks the table. The
 * fixture stops the timers, so a switch shows only after the test calls the tick itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "gallery/project/language.h"
#include "gallery/windows/background_dialog.h"
#include "gallery/windows/copyright_dialog.h"
#include "gallery/windows/folder_picker.h"
#include "gallery/windows/font_dialog.h"
#include "gallery/windows/limits_dialog.h"
#include "gallery/windows/main_window.h"
#include "gallery/windows/overwrite_question.h"
#include "gallery/windows/pdf_ready_notice.h"
#include "gallery/windows/save_question.h"
#include "tests/gallery/gallery_window_fixture.h"

namespace {

using LanguageSwitch = GalleryWindows;

// One checked text: a label for failure messages, a reader of its current value, and the expected
// text per language.
struct Row {
  const char* target;
  // A plain function pointer, so each reader is a captureless lambda that reads the global windows
  // at call time, after `FreshWindows` too.
  std::string (*text)();
  // May be null: the row is then checked only in English, as for the memo text.
  const char* german;
  const char* english;
};

// Rows of every window and kind of target, read back from the windows.
const Row kRows[] = {
    {"TForm20.Label1", [] { return Form20->Label1->Caption(); }, "Die Galerie ist nun erstellt.", "Gallery complette!"},
    {"TForm1.RadioButton14", [] { return Form1->RadioButton14->Caption(); }, "Nicht komprimieren", "Do Not Compress"},
    {"TForm1.Label57", [] { return Form1->Label57->Caption(); }, "Max. Weite in Pixel:", "Max. Width (Pixels)(:"},
    {"TForm1.TabSheet1", [] { return Form1->TabSheet1->Caption(); }, "Bilder zusammenstellen", "Select Pictures"},
    {"TForm1.Exit1", [] { return Form1->Exit1->Caption(); }, "Beenden", "Exit"},
    {"TForm1.Gallery1", [] { return Form1->Gallery1->Caption(); }, "Datei", "File"},
    {"TForm1.ComboBox1 item 0", [] { return Form1->ComboBox1->Items()[0]; }, "Link zum Orginalbild (Einzelansicht)",
     "Link To Orginal Picture"},
    {"TForm1.ComboBox1 item 1", [] { return Form1->ComboBox1->Items()[1]; }, "Kein Link - nur Galerie",
     "No Link - Only Gallery"},
    {"IndexWord", [] { return IndexWord; }, "Index", "index"},
    {"GalleryWord", [] { return GalleryWord; }, "Galerie", "gallary"},
    {"NextWord", [] { return NextWord; }, "Weiter", "next"},
    {"BackWord", [] { return BackWord; }, "Zurück", "back"},
    {"PicturesWord", [] { return PicturesWord; }, "Bilder", "Pictures"},
    {"TForm2.BitBtn1", [] { return Form2->BitBtn1->Caption(); }, "Neuer Ordner..", "Create New Folder"},
    {"TForm13.BitBtn2", [] { return Form13->BitBtn2->Caption(); }, "Nein", "No"},
    {"TForm13.Label1", [] { return Form13->Label1->Caption(); },
     "Im angegebenen Verzeichnis wurde eine Galerie gefunden. Überschreiben?",
     "A Gallery Was Found In Selected Path. Overwrite?"},
    {"TForm9.Label1", [] { return Form9->Label1->Caption(); }, "Ihr Hinweis:", "Your Note:"},
    {"TForm8.Label1", [] { return Form8->Label1->Caption(); }, "Einstellungen sichern?", "Save Gallery Settings?"},
    {"TForm7.ComboBox1", [] { return Form7->ComboBox1->Caption(); }, "Schriftarten", "Fonts"},
    {"TForm7.Label7", [] { return Form7->Label7->Caption(); }, "Text / Link-Grösse", "Text / Link Size"},
    {"TForm6.BitBtn2", [] { return Form6->BitBtn2->Caption(); }, "Löschen", "Clear"},
    {"TForm11.Label3", [] { return Form11->Label3->Caption(); }, "Dateigröße maximal (KB)", "MAX. File Size (KB)"},
    {"TForm11.Memo1", [] { return Form11->Memo1->Caption(); }, nullptr,
     "Enter the full graphic settings. Note: this function required additional cpu-time."},
};

void ExpectLanguage(bool english) {
  for (const Row& row : kRows) {
    const char* expected = english ? row.english : row.german;
    // The target is printed on failure because one loop covers every row.
    if (expected) EXPECT_EQ(row.text(), expected) << row.target;
  }
  // Applying a language resets the link option to item 0, which the test first sets to 1 before
  // each switch.
  EXPECT_EQ(Form1->ComboBox1->ItemIndex(), 0);
}

TEST_F(LanguageSwitch, OneTickAfterEachSwitchSetsEveryWindowAndTwoSwitchesReturn) {
  TForm1& f = *Form1;
  // The first tick shows the start-up language, English, before any menu click.
  f.Timer1Timer(f.Timer1);  // the start-up language
  ExpectLanguage(true);
  // German, English, German: each direction is switched, and two switches return to the first
  // language.
  for (bool english : {false, true, false}) {
    SCOPED_TRACE(english ? "English" : "German");
    f.ComboBox1->SetItemIndex(1);  // a loaded "No Link" goes back to item 0
    (english ? f.English1 : f.Deutsch1)->Click();
    f.Timer1Timer(f.Timer1);
    ExpectLanguage(english);
    // The tick marks the language as applied, which the last steps depend on.
    EXPECT_TRUE(LanguageApplied);
  }
  // Applied once: a later tick leaves the link option alone.
  f.ComboBox1->SetItemIndex(1);
  // With the flag still set, this tick does not apply the language again, so item 1 stays chosen.
  f.Timer1Timer(f.Timer1);
  EXPECT_EQ(f.ComboBox1->ItemIndex(), 1);
}

TEST_F(LanguageSwitch, AnUnknownCodeAppliesNothing) {
  TForm1& f = *Form1;
  // Cleared so that the call below is not passed over as already applied.
  LanguageApplied = false;
  f.SetLang("fra");
  // The captions stay English, as the fresh windows had them.
  EXPECT_EQ(f.Exit1->Caption(), "Exit");
  EXPECT_EQ(f.TabSheet1->Caption(), "Select Pictures");
}

}  // namespace
