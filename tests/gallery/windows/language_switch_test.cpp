/*
 * Checks that a change of language reaches every text and language picture of every window, and
 * nothing else. AllTexts snapshots each window's title, the captions of its named components
 * (walked recursively), menu items, list items and five link words into one map keyed
 * "Window.Name". Expected overlays the caption table's German or English column on the snapshot
 * taken before any switch. ExpectLanguage compares that map with a fresh snapshot in both
 * directions and compares each language picture with its holder's bytes. The tests click a
 * language menu item and then call one timer tick, which applies the choice and sets
 * LanguageApplied.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gallery/common/language.h"
#include "gallery/windows/background_dialog.h"
#include "gallery/windows/build_progress.h"
#include "gallery/windows/busy_notice.h"
#include "gallery/windows/compress_progress.h"
#include "gallery/windows/copyright_dialog.h"
#include "gallery/windows/folder_picker.h"
#include "gallery/windows/font_dialog.h"
#include "gallery/windows/gallery_ready_notice.h"
#include "gallery/windows/head_editor.h"
#include "gallery/windows/limits_dialog.h"
#include "gallery/windows/main_window.h"
#include "gallery/windows/new_folder_dialog.h"
#include "gallery/windows/overwrite_question.h"
#include "gallery/windows/pdf_ready_notice.h"
#include "gallery/windows/picture_editor.h"
#include "gallery/windows/save_question.h"
#include "gallery/windows/start_screen.h"
#include "gallery/windows/version_window.h"
#include "platform/core/streams.h"
#include "platform/forms/list_controls.h"
#include "platform/forms/menus.h"
#include "tests/gallery/gallery_window_fixture.h"

namespace {

using LanguageSwitch = GalleryWindows;

// Every window the program makes, by class name.
std::vector<std::pair<std::string, TForm*>> AllWindows() {
  // The class name is the prefix of every key AllTexts builds for that window, so a wrong name
  // here makes every row of that window fail as nonexistent; a null pointer is caught by the first
  // assertion of the switch test.
  return {{"TVM", VM},         {"TForm1", Form1},   {"TForm2", Form2},   {"TForm3", Form3},
          {"TForm4", Form4},   {"TForm6", Form6},   {"TForm7", Form7},   {"TForm8", Form8},
          {"TForm9", Form9},   {"TForm10", Form10}, {"TForm11", Form11}, {"TForm12", Form12},
          {"TForm13", Form13}, {"TForm14", Form14}, {"TSchreibeDaten", SchreibeDaten},
          {"TForm17", Form17}, {"TForm18", Form18}, {"TForm20", Form20}};
}

struct Caption {
  const char* window;  // "" for the link words of the web pages
  // Component name within the window, or "ComboBox1 item n" for the n-th list item, matching the
  // keys CollectTexts makes.
  const char* target;
  // Expected text once the German language is applied.
  const char* german;
  // Expected text once the English language is applied.
  const char* english;
};

// The whole caption table, one row per text.
const Caption kTable[] = {
    {"TForm20", "Label1", "Die Galerie ist nun erstellt.", "Gallery complette!"},
    {"TForm20", "Label2", "Möchten Sie die PDF anzeigen?", "Would you like view the pdf?"},
    {"TForm1", "RadioButton13",
     "Bilder automatisch komprimieren nach flg. Regeln:",
     "Pictures Automatic Compressed With Following Rules:"},
    {"TForm1", "RadioButton14", "Nicht komprimieren", "Do Not Compress"},
    {"TForm1", "Label55", "Max. Höhe in Pixel:", "Max. Height (Pixels):"},
    {"TForm1", "Label56", "Max. Größe in KB", "Max. Size(KByte)"},
    {"TForm1", "Label57", "Max. Weite in Pixel:", "Max. Width (Pixels)(:"},
    {"TForm1", "Label58", "Einstellungen..", "Settings.."},
    {"TForm1", "Label59", "Autor der Galerie", "Gallery Author:"},
    {"TForm1", "Label60", "Titel", "Title"},
    {"TForm1", "Label61", "Datum", "Date"},
    {"TForm1", "Label62", "Beschreibung der PDF", "PDF Description:"},
    {"TVM", "MTranBtn8", "Mosaikum", "Mosaikum"},
    {"TForm1", "TabSheet8", "Mosaikum", "Mosaikum"},
    {"", "IndexWord", "Index", "index"},
    {"", "GalleryWord", "Galerie", "gallary"},
    {"", "NextWord", "Weiter", "next"},
    {"", "BackWord", "Zurück", "back"},
    {"", "PicturesWord", "Bilder", "Pictures"},
    {"TForm1", "Label37", "Thumbnail Einstellungen", "Thumbnail Settings"},
    {"TForm1", "Label38", "% Relativ zur Orginalgröße", "% Relative From Orginalsize"},
    {"TForm1", "Label39", "Feste Größe", "Fixed Size"},
    {"TForm1", "Label40", "Höhe", "Height"},
    {"TForm1", "Label41", "Weite", "Width"},
    {"TForm1", "Label42", "HTML-Optionen", "HTML-Settings"},
    {"TForm1", "Label43", "Titel", "Heading"},
    {"TForm1", "Label44", "Bilder je Reihe", "Pictures / Row"},
    {"TForm1", "Label1", "Thumbnail Einstellungen", "Thumbnail Settings"},
    {"TForm1", "Label9", "% Relativ zur Orginalgröße", "% Relative From Orginalsize"},
    {"TForm1", "Label10", "Feste Größe", "Fixed Size"},
    {"TForm1", "Label31", "Höhe", "Height"},
    {"TForm1", "Label45", "Weite", "Width"},
    {"TForm1", "TabSheet6", "Vorschaubilder erstellen", "Create Thumbnails"},
    {"TForm1", "BackToAssist1", "Zurück zum Assistenten", "Back To Assistant"},
    {"TVM", "MTranBtn1", "E-Mail Galerie", "E-Mail Gallery"},
    {"TVM", "MTranBtn5", "Sprache", "Language"},
    {"TVM", "MTranBtn3", "Ende", "Exit"},
    {"TForm2", "BitBtn1", "Neuer Ordner..", "Create New Folder"},
    {"TForm1", "Label34", "Kommentar zum Bild..", "Your Picture Comment.."},
    {"TForm1", "Label29", "Galerie", "Gallery"},
    {"TForm1", "Label32", "Vollbild", "Fullview"},
    {"TForm11", "Memo1",
     "Diese Funktion ermöglicht Ihnen Ihre Orginalbilder für Internet / Browser Galerien zu optimieren! Es"
     " kann die maximale Auflösung eingestellt werden (um Ihre Vollbilder auch tatsächlich ganz im Browser"
     " darstellen zu können) sowie die Größe der Datei beeinflusst werden - um sinnvolle Downloadzeiten - "
     "für Ihre Betrachter zu erreichen. Diese Funktion ist besonders für Daten-Ausgagsmaterial mit hohen "
     "Auflösungen und Dateigrößen sinnvoll.",
     "Enter the full graphic settings. Note: this function required additional cpu-time."},
    {"TForm13", "BitBtn1", "Ja", "Yes"},
    {"TForm13", "BitBtn2", "Nein", "No"},
    {"TForm13", "Label1",
     "Im angegebenen Verzeichnis wurde eine Galerie gefunden. Überschreiben?",
     "A Gallery Was Found In Selected Path. Overwrite?"},
    {"TForm9", "Memo1",
     "Vermerken Sie Ihren Copyright Hinweis auf den Orginalbildern. Z.B. Ihre Webseite oder Ihren Namen.",
     "You Can Write A Copyright Note Into The Orginal Size Pictures.Possible is: Your Company, Website, "
     "Your Name and similar."},
    {"TForm9", "Label1", "Ihr Hinweis:", "Your Note:"},
    {"TForm1", "Save1", "Speichern Galerie-Einstellungen", "Save Gallery Settings"},
    {"TForm1", "Load1", "Laden Galerie Einstellungen", "Load Gallery Settings"},
    {"TForm1", "Exit1", "Beenden", "Exit"},
    {"TForm8", "Label1", "Einstellungen sichern?", "Save Gallery Settings?"},
    {"TForm8", "Button1", "Ja", "Yes"},
    {"TForm8", "Button2", "Nein", "No"},
    {"TForm7", "BitBtn1", "Schriftfarbe", "Font Color"},
    {"TForm7", "BitBtn2", "Hintergrundfarbe", "Background"},
    {"TForm1", "Label17", "Über der Überschrift", "Over The Heading"},
    {"TForm1", "Label18", "Unter der Überschrift", "Under The Heading"},
    {"TForm1", "Label19", "Unter der Galerie", "Under The Gallery"},
    {"TForm1", "TabSheet1", "Bilder zusammenstellen", "Select Pictures"},
    {"TForm1", "TabSheet2", "Galerie erstellen", "Create Gallery"},
    {"TForm1", "TabSheet5", "E-Mail Galerie", "Create E-Mail Gallery"},
    {"TForm1", "Label11", "% Relativ zur Orginalgrösse", "% Relative to Orginal-Size"},
    {"TForm1", "Label12", "Feste Grösse (Pixel)", "Fixed Size (Pix)"},
    {"TForm1", "Label24", "Slide Show   in Sek:", "Slide Show    in Sec:"},
    {"TForm1", "Label23", "In der Vollbildansicht", "Insert Full Picture"},
    {"TForm1", "Label4", "Höhe", "Height"},
    {"TForm1", "Label5", "Weite", "Width"},
    {"TForm1", "Label7", "Bildinfos anzeigen", "Show Picture Infos"},
    {"TForm1", "Label14", "Bilder je Zeile", "Picture / Rows"},
    {"TForm1", "Label13", "Überschrift", "Heading"},
    {"TForm1", "Label15", "Max. Zeilen je Seite", "Max. Rows / Page"},
    {"TForm7", "Label3", "Schriftart, Grösse, Farben", "Fonts, Size, Colors"},
    {"TForm7", "Label2", "Überschrift-Grösse", "Heading Size"},
    {"TForm7", "Label5", "Bildbeschreibung-Grössen", "Picture Description"},
    {"TForm7", "Label7", "Text / Link-Grösse", "Text / Link Size"},
    {"TForm7", "Label4", "Hintergrund-Farbe", "Background"},
    {"TForm7", "ComboBox1", "Schriftarten", "Fonts"},
    {"TForm1", "Gallery1", "Datei", "File"},
    {"TForm6", "BitBtn1", "Bild laden", "Load Picture"},
    {"TForm6", "BitBtn2", "Löschen", "Clear"},
    {"TForm1", "ComboBox1 item 0", "Link zum Orginalbild (Einzelansicht)", "Link To Orginal Picture"},
    {"TForm1", "ComboBox1 item 1", "Kein Link - nur Galerie", "No Link - Only Gallery"},
    {"TForm1", "Label16", "Bilderliste", "Picture-List"},
    {"TForm1", "Label3", "Vorschaubilder Größe", "Thumbnail Size"},
    {"TForm1", "Label6", "HTML - Optionen (Webgalerie)", "HTML - Options (Gallery)"},
    {"TForm1", "Label25", "Voll / Orginalbilder", "Full Pictures"},
    {"TForm1", "Label26", "In extra Fenster", "In Specially Window"},
    {"TForm1", "Label27", "Internet optimiert", "Internet Optimizes"},
    {"TForm1", "Label28", "Verlinken nach Seite:", "Http-Link To Page:"},
    {"TForm1", "TabSheet4", "Text / HTML - Zusatz", "Text / HTML-Extendet Code"},
    {"TForm1", "Label20", "Im Index", "Into Index"},
    {"TForm1", "Label21", "In der Galerie", "Into Gallery"},
    {"TForm11", "Label1", "Höhe maximal (Pixel)", "MAX. Height (PIX)"},
    {"TForm11", "Label2", "Weite maximal (Pixel)", "MAX. Width (PIX)"},
    {"TForm11", "Label3", "Dateigröße maximal (KB)", "MAX. File Size (KB)"},
};

// The pictures of the language: target, German holder, English holder.
struct PictureRow {
  // Pointers to members, so the table holds no instance and is applied to whatever Form1 points to
  // when the check runs.
  TImage* TForm1::*target;
  TImage* TForm1::*german;
  TImage* TForm1::*english;
};
// Nine rows; Image28, Image29 and Image30 all take their picture from the same pair of holders,
// Image48 and Image39.
const PictureRow kPictures[] = {
    {&TForm1::Image25, &TForm1::Image41, &TForm1::Image32}, {&TForm1::Image26, &TForm1::Image42, &TForm1::Image33},
    {&TForm1::Image27, &TForm1::Image43, &TForm1::Image34}, {&TForm1::Image21, &TForm1::Image45, &TForm1::Image36},
    {&TForm1::Image22, &TForm1::Image46, &TForm1::Image37}, {&TForm1::Image23, &TForm1::Image47, &TForm1::Image38},
    {&TForm1::Image28, &TForm1::Image48, &TForm1::Image39}, {&TForm1::Image29, &TForm1::Image48, &TForm1::Image39},
    {&TForm1::Image30, &TForm1::Image48, &TForm1::Image39},
};

using Texts = std::map<std::string, std::string>;

// Walks the component tree depth first and records texts under "window.Name"; it recurses into
// every component, named or not, so named children of unnamed owners are still found.
void CollectTexts(const std::string& window, TComponent& owner, Texts& texts) {
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    TComponent& c = *owner.Components(i);
    if (!c.Name().empty()) {
      const std::string key = window + "." + c.Name();
      // The duplicate check runs before anything is stored under the key, so two components
      // sharing a name in one window are reported instead of one silently overwriting the other;
      // the per-item keys of a combo box are not checked this way.
      EXPECT_EQ(texts.count(key), 0u) << key << " is named twice";
      // A component that is both a control and a combo box gets its caption under the plain key
      // and each item under "key item n".
      if (auto* control = dynamic_cast<TControl*>(&c)) texts[key] = control->Caption();
      if (auto* item = dynamic_cast<TMenuItem*>(&c)) texts[key] = item->Caption();
      if (auto* box = dynamic_cast<TComboBox*>(&c))
        for (int n = 0; n < box->Items().Count(); ++n) texts[key + " item " + std::to_string(n)] = box->Items()[n];
    }
    // Runs outside the name check so children of unnamed components are also collected.
    CollectTexts(window, c, texts);
  }
}

// Every text of every window (its title, its controls' captions and texts,
// menu items, list items) and the link words.
Texts AllTexts() {
  // The window's own title goes under the bare class name, with no dot, so it can never collide
  // with a component key.
  Texts texts;
  for (const auto& [name, form] : AllWindows()) {
    texts[name] = form->Caption();
    CollectTexts(name, *form, texts);
  }
  // The link words get an empty window prefix, giving keys such as ".IndexWord", which is what
  // Expected builds for table rows whose window is "".
  for (const auto& [name, word] : {std::pair{"IndexWord", &IndexWord}, {"GalleryWord", &GalleryWord},
                                   {"NextWord", &NextWord}, {"BackWord", &BackWord}, {"PicturesWord", &PicturesWord}})
    texts[std::string(".") + name] = *word;
  return texts;
}

// What the windows show after the table of a language: the table's rows,
// everything else as the windows were made.
Texts Expected(const Texts& made, bool english) {
  // Starting from the snapshot made before any switch means every text the table does not name
  // must still read as the window was created.
  Texts texts = made;
  for (const Caption& row : kTable) {
    const std::string key = std::string(row.window) + "." + row.target;
    // A table row naming a component that does not exist fails here; without this, the assignment
    // below would add a new key and only the size check would show it.
    EXPECT_EQ(made.count(key), 1u) << key << " does not exist";
    texts[key] = english ? row.english : row.german;
  }
  // The link option goes back to its first item.
  texts["TForm1.ComboBox1"] = texts["TForm1.ComboBox1 item 0"];
  return texts;
}

// Serialises the image's graphic into memory; an image with no graphic yields an empty string,
// which the caller rejects before comparing.
std::string Bytes(TImage* image) {
  TMemoryStream stream;
  if (TGraphic* graphic = image->Picture().Graphic()) graphic->SaveToStream(stream);
  return stream.Bytes();
}

// Any mismatch in texts or pictures is reported per key, so one call shows every wrong caption
// rather than stopping at the first.
void ExpectLanguage(const Texts& made, bool english) {
  const Texts expected = Expected(made, english);
  const Texts shown = AllTexts();
  for (const auto& [key, text] : expected) {
    const auto it = shown.find(key);
    // ASSERT stops the check on a missing key, because the comparison below would dereference the
    // end iterator.
    ASSERT_NE(it, shown.end()) << key;
    EXPECT_EQ(it->second, text) << key;
  }
  // Together with the loop above, equal sizes prove the shown map has no key the expected map
  // lacks, so an unexpected new named component also fails.
  EXPECT_EQ(shown.size(), expected.size());
  for (const PictureRow& row : kPictures) {
    TForm1& f = *Form1;
    const std::string picture = Bytes(f.*row.target);
    EXPECT_FALSE(picture.empty());
    EXPECT_EQ(picture, Bytes(f.*(english ? row.english : row.german))) << (f.*row.target)->Name();
  }
  // The start window's Image1 must carry Image3's picture in English and Image2's in German.
  EXPECT_EQ(Bytes(VM->Image1), Bytes(english ? VM->Image3 : VM->Image2));
  // Every language application must leave the link option on its first item, whatever was selected
  // before.
  EXPECT_EQ(Form1->ComboBox1->ItemIndex(), 0);
}

// Texts are snapshotted before any tick, so made holds the captions as the windows were created,
// not as any language set them.
TEST_F(LanguageSwitch, OneTickAfterEachSwitchSetsEveryTextOfEveryWindow) {
  for (const auto& [name, form] : AllWindows()) ASSERT_NE(form, nullptr) << name;
  const Texts made = AllTexts();
  TForm1& f = *Form1;
  f.Timer1Timer(f.Timer1);  // the start-up language
  // The start-up tick is expected to apply English.
  ExpectLanguage(made, true);
  for (bool english : {false, true, false}) {
    SCOPED_TRACE(english ? "English" : "German");
    f.ComboBox1->SetItemIndex(1);  // a loaded "No Link" goes back to item 0
    (english ? f.English1 : f.Deutsch1)->Click();
    f.Timer1Timer(f.Timer1);
    ExpectLanguage(made, english);
    // The tick must mark the language as applied; the last step of the test relies on this flag to
    // show that a repeated tick does nothing.
    EXPECT_TRUE(LanguageApplied);
  }
  // Applied once: a later tick leaves the link option alone.
  f.ComboBox1->SetItemIndex(1);
  // With the language already applied, this tick must not reset the combo box, which stays on item
  // 1.
  f.Timer1Timer(f.Timer1);
  EXPECT_EQ(f.ComboBox1->ItemIndex(), 1);
}

// With the applied flag cleared, an unrecognised code must change no caption, so Exit1 and
// TabSheet1 keep their English texts.
TEST_F(LanguageSwitch, AnUnknownCodeAppliesNothing) {
  TForm1& f = *Form1;
  SetLanguageApplied(false);
  f.SetLang("fra");
  EXPECT_EQ(f.Exit1->Caption(), "Exit");
  EXPECT_EQ(f.TabSheet1->Caption(), "Select Pictures");
}

}  // namespace
