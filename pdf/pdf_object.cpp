/*
 * Implements how PDF objects are written and owned. Emit writes a direct object's value, but for
 * numbered objects and references it writes only "n g R". EmitIndirect writes the full body of a
 * numbered object. The free functions decide what a container may own or store, and they look up
 * references through the manager.
 */
#include "pdf/pdf_object.h"

#include <string>

#include "pdf/pdf_exceptions.h"
#include "pdf/pdf_text_format.h"

void TPdfObject::AssignNumber(int32_t number) {
  number_ = number;
  // Both the default number -1 and 0 leave the object direct.
  kind_ = number > 0 ? okIndirect : okDirect;
}

void TPdfObject::Emit(TStream& stream) {
  if (kind_ == okDirect) {
    EmitValue(stream);
    return;
  }
  // Indirect and virtual objects alike reach this line and print the same reference.
  WriteText(std::to_string(number_) + " " + std::to_string(generation_) + " R", stream);
}

void TPdfObject::EmitIndirect(TStream& stream) {
  if (kind_ != okIndirect) throw EPdfInvalidOperation("internal error wrong object type");
  WriteText(std::to_string(number_) + " " + std::to_string(generation_) + " obj\r\n", stream);
  EmitValue(stream);
  WriteText("\r\nendobj\r\n", stream);
}

void TPdfObject::EmitValue(TStream&) {}

TPdfVirtualObject::TPdfVirtualObject(int32_t number) {
  // AssignNumber sets the number and then the kind is forced to virtual, so Emit writes a
  // reference and EmitIndirect refuses it.
  AssignNumber(number);
  SetKind(okVirtual);
}

std::unique_ptr<TPdfObject> ReferenceTo(const TPdfObject& numbered) {
  if (numbered.ObjectKind() == okDirect)
    throw EPdfInvalidOperation("ReferenceTo --object is not numbered.");
  return std::make_unique<TPdfVirtualObject>(numbered.ObjectNumber());
}

TPdfObject* Resolve(TPdfObject* item, const TPdfObjectMgr* manager) {
  // Only reference objects are looked up; null and every other object come back unchanged.
  if (item == nullptr || dynamic_cast<TPdfVirtualObject*>(item) == nullptr) return item;
  return manager != nullptr ? manager->GetObject(item->ObjectNumber()) : nullptr;
}

std::unique_ptr<TPdfObject> TakeOwned(std::unique_ptr<TPdfObject> value, const char* operation) {
  if (value == nullptr) throw EPdfInvalidValue(std::string(operation) + " --object is null.");
  if (value->ObjectKind() == okIndirect)
    throw EPdfInvalidOperation(std::string(operation) + " --a numbered object belongs to the table.");
  return value;
}
