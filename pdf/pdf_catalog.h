#pragma once

#include "pdf/pdf_dictionary_wrapper.h"
#include "pdf/pdf_enums.h"

// The document catalog: page tree, page mode, layout and viewer preferences.
class TPdfCatalog : public TPdfDictionaryWrapper {
 public:
  void ApplyPageLayout(TPdfPageLayout layout);
  void ApplyPageMode(TPdfPageMode mode);
  void ApplyNonFullScreenPageMode(TPdfPageMode mode);
  void ApplyViewerPreference(const TPdfViewerPreferences& preferences);
  // Puts the dictionary as "Pages" when it is a page tree node.
  void AttachPages(TPdfDictionary& pages);

 private:
  void SetName(TPdfDictionary& dictionary, const std::string& key, const std::string& value);
  TPdfDictionary& ViewerPreferences();
};
