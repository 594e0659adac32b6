#pragma once

#include <string>

// The user settings kept across runs in settings.dat beside the program.
struct UserSettings {
  bool sound = true;
  bool color = true;
  std::string language = "eng";  // "eng" or "ger"
};

// The settings file's path: the program folder + "settings.dat".
std::string SettingsFilePath();

// The settings a file's text gives: a line that contains a key sets it,
// "SOUND=ON", "COLOR=ON" and "LANG=eng" compared as whole lines; keys
// without a line keep their defaults.
UserSettings ParseSettings(const std::string& text);
// The three lines of the file, each ended by CR LF.
std::string SettingsText(const UserSettings& settings);

// Reads the file; a missing file gives the defaults. Anything else in its
// place that cannot be read raises EInOutError.
UserSettings ReadSettingsFile();
// Replaces the file whole; a failure raises EInOutError naming it.
void WriteSettingsFile(const UserSettings& settings);
