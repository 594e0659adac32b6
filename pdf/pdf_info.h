#pragma once

#include <ctime>
#include <string>

#include "pdf/pdf_dictionary_wrapper.h"

// The document information dictionary. Texts are UTF-8; anything beyond
// printable ASCII is written in the Unicode form so viewers show it right.
class TPdfInfo : public TPdfDictionaryWrapper {
 public:
  void PutAuthor(const std::string& value) { PutText("Author", value); }
  void PutCreator(const std::string& value) { PutText("Creator", value); }
  void PutTitle(const std::string& value) { PutText("Title", value); }
  void PutSubject(const std::string& value) { PutText("Subject", value); }
  void PutKeywords(const std::string& value) { PutText("Keywords", value); }
  void PutCreationDate(std::time_t when);
  void PutModDate(std::time_t when);
  void PutCreationDate(const std::tm& when);  // local time as given
  void PutModDate(const std::tm& when);

 private:
  void PutText(const std::string& key, const std::string& value);
};
