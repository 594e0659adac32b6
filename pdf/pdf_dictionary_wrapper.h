#pragma once

#include "pdf/pdf_dictionary.h"

// A typed view of a numbered dictionary (catalog, information, font,
// outline). The dictionary belongs to the cross-reference table.
class TPdfDictionaryWrapper {
 public:
  virtual ~TPdfDictionaryWrapper() = default;
  virtual void BindDictionary(TPdfDictionary* dictionary) { data_ = dictionary; }
  TPdfDictionary* Data() const { return data_; }

 private:
  TPdfDictionary* data_ = nullptr;
};
