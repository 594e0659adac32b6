/*
 * Builds and queries an ordered PDF array whose items it owns. Append either takes a direct object
 * through TakeOwned or stores a reference to a numbered object. ItemAt resolves references through
 * the manager given at construction, so the name search and removal work on resolved objects.
 * EmitValue writes every stored item, each followed by a space, inside brackets.
 */
#include "pdf/pdf_array.h"

#include "pdf/pdf_number.h"
#include "pdf/pdf_text_format.h"

std::unique_ptr<TPdfArray> TPdfArray::CreateFromNumbers(TPdfObjectMgr* manager,
                                                        const std::vector<int32_t>& numbers) {
  auto array = std::make_unique<TPdfArray>(manager);
  // Each number becomes an owned direct item; an empty vector gives an array that emits as "[]".
  for (int32_t n : numbers) array->Append(std::make_unique<TPdfNumber>(n));
  return array;
}

void TPdfArray::Append(std::unique_ptr<TPdfObject> object) {
  items_.push_back(TakeOwned(std::move(object), "Append"));
}

void TPdfArray::Append(const TPdfObject& numbered) { items_.push_back(ReferenceTo(numbered)); }

TPdfObject* TPdfArray::ItemAt(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return Resolve(items_[static_cast<size_t>(index)].get(), manager_);
}

int TPdfArray::IndexOfName(const std::string& text) const {
  for (int i = 0; i < Count(); ++i) {
    auto* name = dynamic_cast<TPdfName*>(ItemAt(i));
    if (name != nullptr && name->Value() == text) return i;
  }
  return -1;
}

TPdfName* TPdfArray::FindNameItem(const std::string& text) const {
  int index = IndexOfName(text);
  // The unchecked cast relies on IndexOfName returning only indexes whose resolved item is a
  // TPdfName.
  return index < 0 ? nullptr : static_cast<TPdfName*>(ItemAt(index));
}

bool TPdfArray::RemoveNameItem(const std::string& text) {
  int index = IndexOfName(text);
  if (index < 0) return false;
  // Only the first matching item is removed; any later item with the same name stays.
  items_.erase(items_.begin() + index);
  return true;
}

void TPdfArray::EmitValue(TStream& stream) {
  WriteText("[", stream);
  for (auto& item : items_) {
    // Items are written as stored, so a reference is emitted unresolved, and the last item is
    // followed by a space before the closing bracket.
    item->Emit(stream);
    WriteText(" ", stream);
  }
  WriteText("]", stream);
}
