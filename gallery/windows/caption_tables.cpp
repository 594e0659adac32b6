/*
 * Holds the German and English texts of the windows' controls as tables of rows keyed by control
 * name, and applies a language by finding each named control or menu item under its window and
 * setting its caption. ApplyCaptionTable drives a full switch: the main window's captions, its
 * link-choice list and captioned pictures, the page link words, then each dialog window that
 * exists. English and German look up a single row, for code that builds a control before any
 * switch, such as the background dialog's buttons. A row whose control cannot be found raises
 * out_of_range naming it.
 */
#include "gallery/windows/caption_tables.h"

#include <stdexcept>
#include <string>

#include "gallery/common/language.h"
#include "gallery/windows/background_dialog.h"
#include "gallery/windows/copyright_dialog.h"
#include "gallery/windows/folder_picker.h"
#include "gallery/windows/font_dialog.h"
#include "gallery/windows/limits_dialog.h"
#include "gallery/windows/main_window.h"
#include "gallery/windows/overwrite_question.h"
#include "gallery/windows/pdf_ready_notice.h"
#include "gallery/windows/save_question.h"
#include "gallery/windows/start_screen.h"
#include "platform/forms/menus.h"

namespace {

// Each row names a control or menu item found anywhere below the main window, then its German and
// English caption; rows are applied in this order.
const TCaptionRow kMainWindowRows[] = {
    {"RadioButton13",
     "Bilder automatisch komprimieren nach flg. Regeln:",
     "Pictures Automatic Compressed With Following Rules:"},
    {"RadioButton14", "Nicht komprimieren", "Do Not Compress"},
    {"Label55", "Max. Höhe in Pixel:", "Max. Height (Pixels):"},
    {"Label56", "Max. Größe in KB", "Max. Size(KByte)"},
    {"Label57", "Max. Weite in Pixel:", "Max. Width (Pixels)(:"},
    {"Label58", "Einstellungen..", "Settings.."},
    {"Label59", "Autor der Galerie", "Gallery Author:"},
    {"Label60", "Titel", "Title"},
    {"Label61", "Datum", "Date"},
    {"Label62", "Beschreibung der PDF", "PDF Description:"},
    {"TabSheet8", "Mosaikum", "Mosaikum"},
    {"Label37", "Thumbnail Einstellungen", "Thumbnail Settings"},
    {"Label38", "% Relativ zur Orginalgröße", "% Relative From Orginalsize"},
    {"Label39", "Feste Größe", "Fixed Size"},
    {"Label40", "Höhe", "Height"},
    {"Label41", "Weite", "Width"},
    {"Label42", "HTML-Optionen", "HTML-Settings"},
    {"Label43", "Titel", "Heading"},
    {"Label44", "Bilder je Reihe", "Pictures / Row"},
    {"Label1", "Thumbnail Einstellungen", "Thumbnail Settings"},
    {"Label9", "% Relativ zur Orginalgröße", "% Relative From Orginalsize"},
    {"Label10", "Feste Größe", "Fixed Size"},
    {"Label31", "Höhe", "Height"},
    {"Label45", "Weite", "Width"},
    {"TabSheet6", "Vorschaubilder erstellen", "Create Thumbnails"},
    {"BackToAssist1", "Zurück zum Assistenten", "Back To Assistant"},
    {"Label34", "Kommentar zum Bild..", "Your Picture Comment.."},
    {"Label29", "Galerie", "Gallery"},
    {"Label32", "Vollbild", "Fullview"},
    {"Save1", "Speichern Galerie-Einstellungen", "Save Gallery Settings"},
    {"Load1", "Laden Galerie Einstellungen", "Load Gallery Settings"},
    {"Exit1", "Beenden", "Exit"},
    {"Label17", "Über der Überschrift", "Over The Heading"},
    {"Label18", "Unter der Überschrift", "Under The Heading"},
    {"Label19", "Unter der Galerie", "Under The Gallery"},
    {"TabSheet1", "Bilder zusammenstellen", "Select Pictures"},
    {"TabSheet2", "Galerie erstellen", "Create Gallery"},
    {"TabSheet5", "E-Mail Galerie", "Create E-Mail Gallery"},
    {"Label11", "% Relativ zur Orginalgrösse", "% Relative to Orginal-Size"},
    {"Label12", "Feste Grösse (Pixel)", "Fixed Size (Pix)"},
    {"Label24", "Slide Show   in Sek:", "Slide Show    in Sec:"},
    {"Label23", "In der Vollbildansicht", "Insert Full Picture"},
    {"Label4", "Höhe", "Height"},
    {"Label5", "Weite", "Width"},
    {"Label7", "Bildinfos anzeigen", "Show Picture Infos"},
    {"Label14", "Bilder je Zeile", "Picture / Rows"},
    {"Label13", "Überschrift", "Heading"},
    {"Label15", "Max. Zeilen je Seite", "Max. Rows / Page"},
    {"Gallery1", "Datei", "File"},
    {"Label16", "Bilderliste", "Picture-List"},
    {"Label3", "Vorschaubilder Größe", "Thumbnail Size"},
    {"Label6", "HTML - Optionen (Webgalerie)", "HTML - Options (Gallery)"},
    {"Label25", "Voll / Orginalbilder", "Full Pictures"},
    {"Label26", "In extra Fenster", "In Specially Window"},
    {"Label27", "Internet optimiert", "Internet Optimizes"},
    {"Label28", "Verlinken nach Seite:", "Http-Link To Page:"},
    {"TabSheet4", "Text / HTML - Zusatz", "Text / HTML-Extendet Code"},
    {"Label20", "Im Index", "Into Index"},
    {"Label21", "In der Galerie", "Into Gallery"},
};

// Both rows name ComboBox1 because they are the list's items, added in this order, not captions;
// Row would only ever find the first, so they are read by position.
const TCaptionRow kLinkChoiceRows[] = {
    {"ComboBox1", "Link zum Orginalbild (Einzelansicht)", "Link To Orginal Picture"},
    {"ComboBox1", "Kein Link - nur Galerie", "No Link - Only Gallery"},
};

const TCaptionRow kPdfReadyRows[] = {
    {"Label1", "Die Galerie ist nun erstellt.", "Gallery complette!"},
    {"Label2", "Möchten Sie die PDF anzeigen?", "Would you like view the pdf?"},
};

const TCaptionRow kStartScreenRows[] = {
    {"MTranBtn8", "Mosaikum", "Mosaikum"},
    {"MTranBtn1", "E-Mail Galerie", "E-Mail Gallery"},
    {"MTranBtn5", "Sprache", "Language"},
    {"MTranBtn3", "Ende", "Exit"},
};

const TCaptionRow kFolderPickerRows[] = {
    {"BitBtn1", "Neuer Ordner..", "Create New Folder"},
};

// Memo1's caption is its whole text, and the two languages say different amounts.
const TCaptionRow kLimitsRows[] = {
    {"Memo1",
     "Diese Funktion ermöglicht Ihnen Ihre Orginalbilder für Internet / Browser Galerien zu optimieren! Es kann "
     "die maximale Auflösung eingestellt werden (um Ihre Vollbilder auch tatsächlich ganz im Browser darstellen "
     "zu können) sowie die Größe der Datei beeinflusst werden - um sinnvolle Downloadzeiten - für Ihre "
     "Betrachter zu erreichen. Diese Funktion ist besonders für Daten-Ausgagsmaterial mit hohen Auflösungen und "
     "Dateigrößen sinnvoll.",
     "Enter the full graphic settings. Note: this function required additional cpu-time."},
    {"Label1", "Höhe maximal (Pixel)", "MAX. Height (PIX)"},
    {"Label2", "Weite maximal (Pixel)", "MAX. Width (PIX)"},
    {"Label3", "Dateigröße maximal (KB)", "MAX. File Size (KB)"},
};

const TCaptionRow kOverwriteRows[] = {
    {"BitBtn1", "Ja", "Yes"},
    {"BitBtn2", "Nein", "No"},
    {"Label1",
     "Im angegebenen Verzeichnis wurde eine Galerie gefunden. Überschreiben?",
     "A Gallery Was Found In Selected Path. Overwrite?"},
};

const TCaptionRow kCopyrightRows[] = {
    {"Memo1",
     "Vermerken Sie Ihren Copyright Hinweis auf den Orginalbildern. Z.B. Ihre Webseite oder Ihren Namen.",
     "You Can Write A Copyright Note Into The Orginal Size Pictures.Possible is: Your Company, Website, "
     "Your Name and similar."},
    {"Label1", "Ihr Hinweis:", "Your Note:"},
};

const TCaptionRow kSaveQuestionRows[] = {
    {"Label1", "Einstellungen sichern?", "Save Gallery Settings?"},
    {"Button1", "Ja", "Yes"},
    {"Button2", "Nein", "No"},
};

const TCaptionRow kFontDialogRows[] = {
    {"BitBtn1", "Schriftfarbe", "Font Color"},
    {"BitBtn2", "Hintergrundfarbe", "Background"},
    {"Label3", "Schriftart, Grösse, Farben", "Fonts, Size, Colors"},
    {"Label2", "Überschrift-Grösse", "Heading Size"},
    {"Label5", "Bildbeschreibung-Grössen", "Picture Description"},
    {"Label7", "Text / Link-Grösse", "Text / Link Size"},
    {"Label4", "Hintergrund-Farbe", "Background"},
};

// Also read by the background dialog's constructor through English, so renaming BitBtn1 or BitBtn2
// here makes that constructor throw out_of_range.
const TCaptionRow kBackgroundRows[] = {
    {"BitBtn1", "Bild laden", "Load Picture"},
    {"BitBtn2", "Löschen", "Clear"},
};


// A linear search returning the first row with that control name; a name absent from the table
// throws out_of_range instead of yielding a null text.
const TCaptionRow& Row(TCaptionTable table, std::string_view control) {
  for (const TCaptionRow& row : table)
    if (control == row.control) return row;
  throw std::out_of_range("no caption for " + std::string(control));
}

// The control or menu item of that name anywhere below `owner`.
TComponent* Named(TComponent& owner, std::string_view name) {
  // Depth-first through owned components: a component's own children are searched before its later
  // siblings and the first match wins, so a duplicate name resolves to the earliest in that order;
  // null when nothing matches.
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    TComponent* component = owner.Components(i);
    if (component->Name() == name) return component;
    if (TComponent* inner = Named(*component, name)) return inner;
  }
  return nullptr;
}

void ApplyCaptions(TComponent* window, TCaptionTable table, bool english) {
  // A dialog whose global is still null has not been created and is skipped; every other window
  // must resolve all its rows.
  if (!window) return;
  for (const TCaptionRow& row : table) {
    // A missing name gives null, which both casts below reject, so it ends in the same
    // out_of_range as a component of another kind.
    TComponent* component = Named(*window, row.control);
    const char* text = english ? row.english : row.german;
    // Controls are tried before menu items; both take the chosen text as it stands.
    if (auto* control = dynamic_cast<TControl*>(component))
      control->SetCaption(text);
    else if (auto* item = dynamic_cast<TMenuItem*>(component))
      item->SetCaption(text);
    else
      throw std::out_of_range(window->Name() + " has no control " + row.control);
  }
}

}  // namespace

// Public names for the row arrays above, which the windows pass to English, German or
// ApplyCaptions.
const TCaptionTable kMainWindowCaptions = kMainWindowRows;
const TCaptionTable kLinkChoiceCaptions = kLinkChoiceRows;
const TCaptionTable kStartScreenCaptions = kStartScreenRows;
const TCaptionTable kPdfReadyCaptions = kPdfReadyRows;
const TCaptionTable kFolderPickerCaptions = kFolderPickerRows;
const TCaptionTable kLimitsCaptions = kLimitsRows;
const TCaptionTable kOverwriteCaptions = kOverwriteRows;
const TCaptionTable kCopyrightCaptions = kCopyrightRows;
const TCaptionTable kSaveQuestionCaptions = kSaveQuestionRows;
const TCaptionTable kFontDialogCaptions = kFontDialogRows;
const TCaptionTable kBackgroundCaptions = kBackgroundRows;

// For a control given its caption when it is built, before any language is applied.
const char* English(TCaptionTable table, std::string_view control) { return Row(table, control).english; }

const char* German(TCaptionTable table, std::string_view control) { return Row(table, control).german; }

// Switches the main window and every dialog already created to one language, beginning with the
// main window.
void ApplyCaptionTable(TForm1& f, bool english) {
  // Picks the chosen language's text from a German and English pair.
  const auto in = [english](const char* german, const char* english_text) { return english ? english_text : german; };

  ApplyCaptions(&f, kMainWindowCaptions, english);
  // The link choice is rebuilt from kLinkChoiceCaptions and reset to its first entry, which the
  // build run reads as keeping and linking full-size pictures, so a language switch drops an
  // earlier choice of no link.
  f.ComboBox1->Items().Clear();
  for (const TCaptionRow& choice : kLinkChoiceCaptions) f.ComboBox1->Items().Add(in(choice.german, choice.english));
  f.ComboBox1->SetItemIndex(0);
  // Each captioned image copies its picture from one of two source images, the first for English
  // and the second for German; Image28 to Image30 share one pair.
  f.Image25->Picture().Assign((english ? f.Image32 : f.Image41)->Picture());
  f.Image26->Picture().Assign((english ? f.Image33 : f.Image42)->Picture());
  f.Image27->Picture().Assign((english ? f.Image34 : f.Image43)->Picture());
  f.Image21->Picture().Assign((english ? f.Image36 : f.Image45)->Picture());
  f.Image22->Picture().Assign((english ? f.Image37 : f.Image46)->Picture());
  f.Image23->Picture().Assign((english ? f.Image38 : f.Image47)->Picture());
  f.Image28->Picture().Assign((english ? f.Image39 : f.Image48)->Picture());
  f.Image29->Picture().Assign((english ? f.Image39 : f.Image48)->Picture());
  f.Image30->Picture().Assign((english ? f.Image39 : f.Image48)->Picture());

  // The link words of the web gallery pages.
  IndexWord = in("Index", "index");
  GalleryWord = in("Galerie", "gallary");
  NextWord = in("Weiter", "next");
  BackWord = in("Zurück", "back");
  PicturesWord = in("Bilder", "Pictures");

  // Each dialog is reached through its global, which ApplyCaptions skips while it is null.
  ApplyCaptions(Form20, kPdfReadyCaptions, english);
  ApplyCaptions(VM, kStartScreenCaptions, english);
  // The start screen's picture swap needs VM itself, so it has its own null guard; the
  // ApplyCaptions call above only skipped its captions.
  if (VM) {
    // Image3 is the English start picture and Image2 the German one; Refresh redraws it before the
    // buttons on top are invalidated.
    VM->Image1->Picture().Assign((english ? VM->Image3 : VM->Image2)->Picture());
    VM->Image1->Refresh();
    // Their captions are drawn over the picture behind them.
    for (TMTranBtn* button : {VM->MTranBtn1, VM->MTranBtn5, VM->MTranBtn3}) button->Invalidate();
  }
  ApplyCaptions(Form2, kFolderPickerCaptions, english);
  ApplyCaptions(Form11, kLimitsCaptions, english);
  ApplyCaptions(Form13, kOverwriteCaptions, english);
  ApplyCaptions(Form9, kCopyrightCaptions, english);
  ApplyCaptions(Form8, kSaveQuestionCaptions, english);
  ApplyCaptions(Form7, kFontDialogCaptions, english);
  // A chosen font keeps its name in the box.
  if (Form7 && Form7->ComboBox1->ItemIndex() < 0) Form7->ComboBox1->SetCaption(in("Schriftarten", "Fonts"));
  // Overwrites the English captions the background dialog's constructor took from this same table
  // when German is chosen.
  ApplyCaptions(Form6, kBackgroundCaptions, english);
}
