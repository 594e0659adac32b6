#pragma once

#include <string>

// The user interface language: "eng" or "ger".
extern std::string LanguageCode;
// Clear while the caption tables of LanguageCode still have to be applied.
extern bool LanguageApplied;

// The link words of the web gallery pages, set with the language.
extern std::string IndexWord;
extern std::string GalleryWord;
extern std::string NextWord;
extern std::string BackWord;
extern std::string PicturesWord;

// The language and the link words as the program starts.
void ResetLanguage();

// The text of the current language.
inline const std::string& InLanguage(const std::string& german, const std::string& english) {
  return LanguageCode == "eng" ? english : german;
}
