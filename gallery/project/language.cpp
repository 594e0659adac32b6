/*
 * Defines the language globals and the gallery link words, each with its start value.
 */
#include "gallery/project/language.h"

std::string LanguageCode = "ger";
bool LanguageApplied = false;

std::string IndexWord = "index";
std::string GalleryWord = "gallary";
std::string NextWord = "next";
std::string BackWord = "back";
std::string PicturesWord = "Pictures";
