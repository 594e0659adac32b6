/*
 * Defines the language code, starting as "ger", and a cleared applied flag.
 */
#include "gallery/language.h"

std::string LanguageCode = "ger";
bool LanguageApplied = false;
