#pragma once

#include <string>

// The language of Qt's own texts (the standard buttons of message boxes,
// the file dialogs): "de" loads Qt's German translations (qtbase_de from
// the system's Qt translations), anything else leaves them English. Gives
// false when the translations are not installed.
bool SetQtLanguage(const std::string& language);
