#include "gallery/project/language.h"

std::string LanguageCode = "ger";
bool LanguageApplied = false;
