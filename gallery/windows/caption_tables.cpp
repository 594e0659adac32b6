#include "gallery/windows/caption_tables.h"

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

void ApplyCaptionTable(TForm1& f, bool english) {
  const auto in = [english](const char* german, const char* english_text) { return english ? english_text : german; };

  // The main window.
  f.RadioButton13->SetCaption(in("Bilder automatisch komprimieren nach flg. Regeln:", "Pictures Automatic Compressed With Following Rules:"));
  f.RadioButton14->SetCaption(in("Nicht komprimieren", "Do Not Compress"));
  f.Label55->SetCaption(in("Max. Höhe in Pixel:", "Max. Height (Pixels):"));
  f.Label56->SetCaption(in("Max. Größe in KB", "Max. Size(KByte)"));
  f.Label57->SetCaption(in("Max. Weite in Pixel:", "Max. Width (Pixels)(:"));
  f.Label58->SetCaption(in("Einstellungen..", "Settings.."));
  f.Label59->SetCaption(in("Autor der Galerie", "Gallery Author:"));
  f.Label60->SetCaption(in("Titel", "Title"));
  f.Label61->SetCaption(in("Datum", "Date"));
  f.Label62->SetCaption(in("Beschreibung der PDF", "PDF Description:"));
  f.TabSheet8->SetCaption(in("Mosaikum", "Mosaikum"));
  f.Label37->SetCaption(in("Thumbnail Einstellungen", "Thumbnail Settings"));
  f.Label38->SetCaption(in("% Relativ zur Orginalgröße", "% Relative From Orginalsize"));
  f.Label39->SetCaption(in("Feste Größe", "Fixed Size"));
  f.Label40->SetCaption(in("Höhe", "Height"));
  f.Label41->SetCaption(in("Weite", "Width"));
  f.Label42->SetCaption(in("HTML-Optionen", "HTML-Settings"));
  f.Label43->SetCaption(in("Titel", "Heading"));
  f.Label44->SetCaption(in("Bilder je Reihe", "Pictures / Row"));
  f.Label1->SetCaption(in("Thumbnail Einstellungen", "Thumbnail Settings"));
  f.Label9->SetCaption(in("% Relativ zur Orginalgröße", "% Relative From Orginalsize"));
  f.Label10->SetCaption(in("Feste Größe", "Fixed Size"));
  f.Label31->SetCaption(in("Höhe", "Height"));
  f.Label45->SetCaption(in("Weite", "Width"));
  f.TabSheet6->SetCaption(in("Vorschaubilder erstellen", "Create Thumbnails"));
  f.BackToAssist1->SetCaption(in("Zurück zum Assistenten", "Back To Assistant"));
  f.Label34->SetCaption(in("Kommentar zum Bild..", "Your Picture Comment.."));
  f.Label29->SetCaption(in("Galerie", "Gallery"));
  f.Label32->SetCaption(in("Vollbild", "Fullview"));
  f.Save1->SetCaption(in("Speichern Galerie-Einstellungen", "Save Gallery Settings"));
  f.Load1->SetCaption(in("Laden Galerie Einstellungen", "Load Gallery Settings"));
  f.Exit1->SetCaption(in("Beenden", "Exit"));
  f.Label17->SetCaption(in("Über der Überschrift", "Over The Heading"));
  f.Label18->SetCaption(in("Unter der Überschrift", "Under The Heading"));
  f.Label19->SetCaption(in("Unter der Galerie", "Under The Gallery"));
  f.TabSheet1->SetCaption(in("Bilder zusammenstellen", "Select Pictures"));
  f.TabSheet2->SetCaption(in("Galerie erstellen", "Create Gallery"));
  f.TabSheet5->SetCaption(in("E-Mail Galerie", "Create E-Mail Gallery"));
  f.Label11->SetCaption(in("% Relativ zur Orginalgrösse", "% Relative to Orginal-Size"));
  f.Label12->SetCaption(in("Feste Grösse (Pixel)", "Fixed Size (Pix)"));
  f.Label24->SetCaption(in("Slide Show   in Sek:", "Slide Show    in Sec:"));
  f.Label23->SetCaption(in("In der Vollbildansicht", "Insert Full Picture"));
  f.Label4->SetCaption(in("Höhe", "Height"));
  f.Label5->SetCaption(in("Weite", "Width"));
  f.Label7->SetCaption(in("Bildinfos anzeigen", "Show Picture Infos"));
  f.Label14->SetCaption(in("Bilder je Zeile", "Picture / Rows"));
  f.Label13->SetCaption(in("Überschrift", "Heading"));
  f.Label15->SetCaption(in("Max. Zeilen je Seite", "Max. Rows / Page"));
  f.Gallery1->SetCaption(in("Datei", "File"));
  f.Label16->SetCaption(in("Bilderliste", "Picture-List"));
  f.Label3->SetCaption(in("Vorschaubilder Größe", "Thumbnail Size"));
  f.Label6->SetCaption(in("HTML - Optionen (Webgalerie)", "HTML - Options (Gallery)"));
  f.Label25->SetCaption(in("Voll / Orginalbilder", "Full Pictures"));
  f.Label26->SetCaption(in("In extra Fenster", "In Specially Window"));
  f.Label27->SetCaption(in("Internet optimiert", "Internet Optimizes"));
  f.Label28->SetCaption(in("Verlinken nach Seite:", "Http-Link To Page:"));
  f.TabSheet4->SetCaption(in("Text / HTML - Zusatz", "Text / HTML-Extendet Code"));
  f.Label20->SetCaption(in("Im Index", "Into Index"));
  f.Label21->SetCaption(in("In der Galerie", "Into Gallery"));
  f.ComboBox1->Items().Clear();
  f.ComboBox1->Items().Add(in("Link zum Orginalbild (Einzelansicht)", "Link To Orginal Picture"));
  f.ComboBox1->Items().Add(in("Kein Link - nur Galerie", "No Link - Only Gallery"));
  f.ComboBox1->SetItemIndex(0);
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

  if (Form20) {
    Form20->Label1->SetCaption(in("Die Galerie ist nun erstellt.", "Gallery complette!"));
    Form20->Label2->SetCaption(in("Möchten Sie die PDF anzeigen?", "Would you like view the pdf?"));
  }

  if (VM) {
    VM->MTranBtn8->SetCaption(in("Mosaikum", "Mosaikum"));
    VM->MTranBtn1->SetCaption(in("E-Mail Galerie", "E-Mail Gallery"));
    VM->MTranBtn5->SetCaption(in("Sprache", "Language"));
    VM->MTranBtn3->SetCaption(in("Ende", "Exit"));
    VM->Image1->Picture().Assign((english ? VM->Image3 : VM->Image2)->Picture());
    VM->Image1->Refresh();
    // Their captions are drawn over the picture behind them.
    for (TMTranBtn* button : {VM->MTranBtn1, VM->MTranBtn5, VM->MTranBtn3}) button->Invalidate();
  }

  if (Form2) {
    Form2->BitBtn1->SetCaption(in("Neuer Ordner..", "Create New Folder"));
  }

  if (Form11) {
    Form11->Memo1->SetCaption(in("Diese Funktion ermöglicht Ihnen Ihre Orginalbilder für Internet / Browser Galerien zu optimieren! Es kann die maximale Auflösung eingestellt werden (um Ihre Vollbilder auch tatsächlich ganz im Browser darstellen zu können) sowie die Größe der Datei beeinflusst werden - um sinnvolle Downloadzeiten - für Ihre Betrachter zu erreichen. Diese Funktion ist besonders für Daten-Ausgagsmaterial mit hohen Auflösungen und Dateigrößen sinnvoll.", "Enter the full graphic settings. Note: this function required additional cpu-time."));
    Form11->Label1->SetCaption(in("Höhe maximal (Pixel)", "MAX. Height (PIX)"));
    Form11->Label2->SetCaption(in("Weite maximal (Pixel)", "MAX. Width (PIX)"));
    Form11->Label3->SetCaption(in("Dateigröße maximal (KB)", "MAX. File Size (KB)"));
  }

  if (Form13) {
    Form13->BitBtn1->SetCaption(in("Ja", "Yes"));
    Form13->BitBtn2->SetCaption(in("Nein", "No"));
    Form13->Label1->SetCaption(in("Im angegebenen Verzeichnis wurde eine Galerie gefunden. Überschreiben?", "A Gallery Was Found In Selected Path. Overwrite?"));
  }

  if (Form9) {
    Form9->Memo1->SetCaption(in("Vermerken Sie Ihren Copyright Hinweis auf den Orginalbildern. Z.B. Ihre Webseite oder Ihren Namen.", "You Can Write A Copyright Note Into The Orginal Size Pictures.Possible is: Your Company, Website, Your Name and similar."));
    Form9->Label1->SetCaption(in("Ihr Hinweis:", "Your Note:"));
  }

  if (Form8) {
    Form8->Label1->SetCaption(in("Einstellungen sichern?", "Save Gallery Settings?"));
    Form8->Button1->SetCaption(in("Ja", "Yes"));  // as the overwrite question's
    Form8->Button2->SetCaption(in("Nein", "No"));
  }

  if (Form7) {
    Form7->BitBtn1->SetCaption(in("Schriftfarbe", "Font Color"));
    Form7->BitBtn2->SetCaption(in("Hintergrundfarbe", "Background"));
    Form7->Label3->SetCaption(in("Schriftart, Grösse, Farben", "Fonts, Size, Colors"));
    Form7->Label2->SetCaption(in("Überschrift-Grösse", "Heading Size"));
    Form7->Label5->SetCaption(in("Bildbeschreibung-Grössen", "Picture Description"));
    Form7->Label7->SetCaption(in("Text / Link-Grösse", "Text / Link Size"));
    Form7->Label4->SetCaption(in("Hintergrund-Farbe", "Background"));
    // A chosen font keeps its name in the box.
    if (Form7->ComboBox1->ItemIndex() < 0) Form7->ComboBox1->SetCaption(in("Schriftarten", "Fonts"));
  }

  if (Form6) {
    Form6->BitBtn1->SetCaption(in("Bild laden", "Load Picture"));
    Form6->BitBtn2->SetCaption(in("Löschen", "Clear"));
  }
}
