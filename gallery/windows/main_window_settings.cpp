// The user settings of the main window, read at its start and written
// whenever the program ends normally, and the language of the windows.
#include "gallery/common/language.h"
#include "gallery/project/settings_file.h"
#include "gallery/windows/caption_tables.h"
#include "gallery/windows/font_dialog.h"
#include "gallery/windows/main_window.h"
#include "platform/forms/qt_translation.h"
#include "platform/messages/application.h"

void TForm1::LoadSettings() {
  UserSettings settings;
  try {
    settings = ReadSettingsFile();
  } catch (const Exception& e) {
    // An unreadable file is reported; the window still starts, with defaults.
    Application().HandleException(e);
  }
  AnAus1->SetChecked(settings.sound);
  Color1->SetChecked(settings.color);
  LanguageCode = settings.language;
  English1->SetChecked(LanguageCode == "eng");
  Deutsch1->SetChecked(LanguageCode == "ger");
  LanguageApplied = false;
}

void TForm1::SaveSettings() {
  UserSettings settings;
  settings.sound = AnAus1->Checked();
  settings.color = Color1->Checked();
  settings.language = LanguageCode;
  WriteSettingsFile(settings);
}

void TForm1::ApplyLanguage() {
  if (LanguageApplied) return;
  // The dialogs show again what is in force (the background picture stays).
  if (Form7) Form7->ShowValuesInForce();
  SetLang(LanguageCode);
  // Qt's own texts (standard buttons, file dialogs) follow along.
  SetQtLanguage(LanguageCode == "ger" ? "de" : "en");
  LanguageApplied = true;
}

void TForm1::SaveSettingsOnExit() {
  // The program ends all the same; the user learns which file was not written.
  try {
    SaveSettings();
  } catch (const Exception& e) {
    Application().HandleException(e);
  }
}

void TForm1::SetLang(const std::string& code) {
  if (LanguageApplied) return;
  if (code == "ger" || code == "eng") ApplyCaptionTable(*this, code == "eng");
}
