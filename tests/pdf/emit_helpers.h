#pragma once

#include <string>

#include "pdf/pdf_object.h"
#include "platform/core/streams.h"

namespace pdf_testing {

// The bytes an object writes in place.
inline std::string Emitted(TPdfObject& object) {
  TMemoryStream out;
  object.Emit(out);
  return out.Bytes();
}

// The value of an object, also of a numbered one.
inline std::string ValueOf(TPdfObject& object) {
  TMemoryStream out;
  object.EmitValue(out);
  return out.Bytes();
}

inline std::string EmittedIndirect(TPdfObject& object) {
  TMemoryStream out;
  object.EmitIndirect(out);
  return out.Bytes();
}

}  // namespace pdf_testing
