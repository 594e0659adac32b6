/*
 * Numbers, owns and writes indirect objects. Each added object gets the current entry count as its
 * number, and WriteSection writes one 20-byte line per entry.
 */
#include "pdf/pdf_xref.h"

#include "pdf/pdf_exceptions.h"
#include "pdf/pdf_text_format.h"

namespace {

std::string ZeroPadded(int64_t value, size_t width) {
  std::string digits = std::to_string(value);
  // Example: 1234 at width 10 gives 0000001234; a longer number is kept whole.
  return std::string(width - std::min(width, digits.size()), '0') + digits;
}

}  // namespace

std::string TPdfXrefEntry::Line() const {
  // Ten digits are all the format has room for.
  if (offset_ > 9999999999LL)
    throw EPdfInvalidOperation("SaveToStream --the file is too large for the cross-reference table.");
  // An offset that is still -1 is written as zeros.
  return ZeroPadded(offset_ < 0 ? 0 : offset_, 10) + " " + ZeroPadded(generation_, 5) + " " + status_ +
         "\r\n";
}

// Entry 0 is the free head with generation 65535, so the first added object gets number 1.
TPdfXref::TPdfXref() { entries_.push_back(std::make_unique<TPdfXrefEntry>("f", 65535, nullptr)); }

TPdfObject* TPdfXref::GetObject(int32_t number) const {
  if (number < 0 || number >= Count()) return nullptr;
  return entries_[static_cast<size_t>(number)]->Target();
}

void TPdfXref::AddOwnedObject(std::unique_ptr<TPdfObject> object) {
  if (object == nullptr || object->ObjectKind() != okDirect)
    throw EPdfInvalidOperation("AddObject --wrong object type.");
  // Numbering from Count() makes each number equal its entry's index, which GetObject relies on.
  object->AssignNumber(Count());
  int32_t generation = object->GenerationNumber();
  entries_.push_back(std::make_unique<TPdfXrefEntry>("n", generation, std::move(object)));
}

void TPdfXref::WriteSection(TStream& stream) const {
  std::string section = "xref\r\n0 " + std::to_string(Count()) + "\r\n";
  section.reserve(section.size() + entries_.size() * 20);
  for (const auto& entry : entries_) section += entry->Line();
  WriteText(section, stream);
}
