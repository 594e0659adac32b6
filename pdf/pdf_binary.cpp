/*
 * Emits the collected bytes unchanged, adding no delimiters or escaping around them.
 */
#include "pdf/pdf_binary.h"

void TPdfBinary::EmitValue(TStream& stream) {
  stream.WriteBuffer(data_.Bytes().data(), data_.Bytes().size());
}
