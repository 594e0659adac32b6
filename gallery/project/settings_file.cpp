/*
 * Reads and writes the three user settings as key lines in settings.dat in the program folder,
 * falling back to defaults when the file is absent.
 */
#include "gallery/project/settings_file.h"

#include <cerrno>

#include "platform/core/app_path.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/core/string_list.h"

std::string SettingsFilePath() { return AppPath() + "settings.dat"; }

UserSettings ParseSettings(const std::string& text) {
  UserSettings settings;
  TStringList lines;
  lines.SetText(text);
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string line = lines[i];
    // Later lines win; "SOUND=on" or "SOUND = ON" contain the key but do not match, so they turn
    // the setting off.
    if (line.find("SOUND") != std::string::npos) settings.sound = line == "SOUND=ON";
    if (line.find("COLOR") != std::string::npos) settings.color = line == "COLOR=ON";
    // Any LANG line other than exactly "LANG=eng" gives "ger".
    if (line.find("LANG") != std::string::npos) settings.language = line == "LANG=eng" ? "eng" : "ger";
  }
  return settings;
}

std::string SettingsText(const UserSettings& settings) {
  return std::string(settings.sound ? "SOUND=ON" : "SOUND=OFF") + "\r\n" +
         (settings.color ? "COLOR=ON" : "COLOR=OFF") + "\r\n" +
         (settings.language == "eng" ? "LANG=eng" : "LANG=deu") + "\r\n";
}

UserSettings ReadSettingsFile() {
  try {
    return ParseSettings(ReadFileBytes(SettingsFilePath()));
  } catch (const EInOutError& e) {
    // Only a missing file (ENOENT) gives defaults; every other read failure is raised again.
    if (e.ErrorCode() == ENOENT) return UserSettings{};
    throw;
  }
}

void WriteSettingsFile(const UserSettings& settings) { WriteFileBytes(SettingsFilePath(), SettingsText(settings)); }
