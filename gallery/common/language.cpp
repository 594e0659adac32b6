#include "gallery/common/language.h"

std::string LanguageCode;
bool LanguageApplied = false;

std::string IndexWord;
std::string GalleryWord;
std::string NextWord;
std::string BackWord;
std::string PicturesWord;

void ResetLanguage() {
  LanguageCode = "ger";
  LanguageApplied = false;
  IndexWord = "index";
  GalleryWord = "gallary";
  NextWord = "next";
  BackWord = "back";
  PicturesWord = "Pictures";
}

namespace {
// The globals above are defined before this, so they take their start
// values here.
const bool kLanguageAtStart = (ResetLanguage(), true);
}  // namespace
