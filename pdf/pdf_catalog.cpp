/*
 * Edits the catalog dictionary: page layout and page modes as names, viewer preference flags as
 * booleans, and the Pages entry. The ViewerPreferences dictionary is created only when first
 * needed. Enum values index the name and key tables directly, so the table order must match the
 * enumerations.
 */
#include "pdf/pdf_catalog.h"

#include "pdf/pdf_boolean.h"
#include "pdf/pdf_name.h"

namespace {

const char* const kLayoutNames[] = {"SinglePage", "OneColumn", "TwoColumnLeft", "TwoColumnRight"};
const char* const kModeNames[] = {"UseNone", "UseOutlines", "UseThumbs", "FullScreen"};
const char* const kPreferenceKeys[] = {"HideToolbar", "HideMenubar", "HideWindowUI", "FitWindow",
                                       "CenterWindow"};

}  // namespace

void TPdfCatalog::SetName(TPdfDictionary& dictionary, const std::string& key, const std::string& value) {
  if (TPdfName* existing = dictionary.LookupName(key))
    existing->SetValue(value);  // keeps its place
  else
    dictionary.Put(key, std::make_unique<TPdfName>(value));
}

void TPdfCatalog::ApplyPageLayout(TPdfPageLayout layout) {
  SetName(*Data(), "PageLayout", kLayoutNames[layout]);
}

void TPdfCatalog::ApplyPageMode(TPdfPageMode mode) { SetName(*Data(), "PageMode", kModeNames[mode]); }

TPdfDictionary& TPdfCatalog::ViewerPreferences() {
  TPdfDictionary* preferences = Data()->LookupDictionary("ViewerPreferences");
  if (preferences == nullptr) {
    // The new dictionary shares the catalog's object manager, so references inside it resolve; it
    // is stored as a direct, owned value.
    auto made = std::make_unique<TPdfDictionary>(Data()->ObjectMgr());
    preferences = made.get();
    Data()->Put("ViewerPreferences", std::move(made));
  }
  return *preferences;
}

void TPdfCatalog::ApplyNonFullScreenPageMode(TPdfPageMode mode) {
  TPdfDictionary& preferences = ViewerPreferences();
  // Only the outline and thumbnail modes are stored; any other mode removes the entry.
  if (mode == pmUseOutlines || mode == pmUseThumbs)
    SetName(preferences, "NonFullScreenPageMode", kModeNames[mode]);
  else
    preferences.Remove("NonFullScreenPageMode");
}

void TPdfCatalog::ApplyViewerPreference(const TPdfViewerPreferences& preferences) {
  // With no flags and no existing dictionary, nothing is created, so an empty set leaves the
  // catalog unchanged.
  if (preferences.empty() && Data()->LookupDictionary("ViewerPreferences") == nullptr) return;
  TPdfDictionary& dictionary = ViewerPreferences();
  for (auto flag : {vpHideToolbar, vpHideMenubar, vpHideWindowUI, vpFitWindow, vpCenterWindow}) {
    // Set flags become true entries and unset flags are removed, so the dictionary mirrors the set
    // exactly and no false entries are written.
    if (preferences.count(flag) != 0)
      dictionary.Put(kPreferenceKeys[flag], std::make_unique<TPdfBoolean>(true));
    else
      dictionary.Remove(kPreferenceKeys[flag]);
  }
}

void TPdfCatalog::AttachPages(TPdfDictionary& pages) {
  // Any dictionary whose Type is not "Pages" is ignored without raising.
  if (TypeOf(pages) == "Pages") Data()->Put("Pages", pages);
}
