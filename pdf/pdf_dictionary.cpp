/*
 * Implements the ordered PDF dictionary. Every Put goes through Store, which removes any old
 * element with the key before appending, so keys stay unique and a replaced key moves to the end.
 * Lookups scan in order and resolve references through the manager, and the typed forms are
 * dynamic casts of Lookup. EmitValue writes each non-internal element on its own line.
 */
#include "pdf/pdf_dictionary.h"

#include <algorithm>

#include "pdf/pdf_array.h"
#include "pdf/pdf_name.h"
#include "pdf/pdf_number.h"
#include "pdf/pdf_real.h"
#include "pdf/pdf_text_format.h"

void TPdfDictionary::Store(const std::string& key, std::unique_ptr<TPdfObject> value, bool internal) {
  // Removing first keeps each key at most once; Remove deletes only the first match, which is
  // enough because Store never leaves duplicates.
  Remove(key);
  elements_.push_back(std::make_unique<TPdfDictionaryElement>(key, std::move(value), internal));
}

void TPdfDictionary::Put(const std::string& key, std::unique_ptr<TPdfObject> value) {
  Store(key, TakeOwned(std::move(value), "Put"), false);
}

void TPdfDictionary::Put(const std::string& key, const TPdfObject& numbered) {
  Store(key, ReferenceTo(numbered), false);
}

void TPdfDictionary::PutInternal(const std::string& key, std::unique_ptr<TPdfObject> value) {
  Store(key, TakeOwned(std::move(value), "PutInternal"), true);
}

void TPdfDictionary::Remove(const std::string& key) {
  auto found = std::find_if(elements_.begin(), elements_.end(),
                            [&](const auto& element) { return element->Key() == key; });
  if (found != elements_.end()) elements_.erase(found);
}

TPdfObject* TPdfDictionary::Lookup(const std::string& key) const {
  // This is a linear scan, so lookup cost grows with the element count, and the first matching key
  // wins.
  for (const auto& element : elements_)
    if (element->Key() == key) return Resolve(element->Value(), manager_);
  return nullptr;
}

TPdfNumber* TPdfDictionary::LookupNumber(const std::string& key) const {
  return dynamic_cast<TPdfNumber*>(Lookup(key));
}

TPdfReal* TPdfDictionary::LookupReal(const std::string& key) const {
  return dynamic_cast<TPdfReal*>(Lookup(key));
}

TPdfName* TPdfDictionary::LookupName(const std::string& key) const {
  return dynamic_cast<TPdfName*>(Lookup(key));
}

TPdfDictionary* TPdfDictionary::LookupDictionary(const std::string& key) const {
  return dynamic_cast<TPdfDictionary*>(Lookup(key));
}

TPdfArray* TPdfDictionary::LookupArray(const std::string& key) const {
  return dynamic_cast<TPdfArray*>(Lookup(key));
}

void TPdfDictionary::EmitValue(TStream& stream) {
  // Lines end in CR LF; for example, one element gives "<<\r\n/Key " followed by the value's own
  // text, then "\r\n>>".
  WriteText("<<\r\n", stream);
  for (const auto& element : elements_) {
    // Internal elements, such as the text state the canvas saves, are skipped, so they never reach
    // the output.
    if (element->IsInternal()) continue;
    WriteText("/" + EscapeName(element->Key()) + " ", stream);
    element->Value()->Emit(stream);
    WriteText("\r\n", stream);
  }
  WriteText(">>", stream);
}

std::string TypeOf(const TPdfDictionary& dictionary) {
  TPdfName* type = dictionary.LookupName("Type");
  // A Type that is missing or is not a name gives the empty string.
  return type != nullptr ? type->Value() : std::string();
}
