/*
 * Writes a stream as its attribute dictionary followed by its raw bytes.
 */
#include "pdf/pdf_stream.h"

#include "pdf/pdf_array.h"
#include "pdf/pdf_number.h"
#include "pdf/pdf_text_format.h"

TPdfStream::TPdfStream(TPdfObjectMgr* manager) : attributes_(manager) {
  // Placeholders that EmitValue adjusts: Length is overwritten with the data size at write time.
  attributes_.Put("Length", std::make_unique<TPdfNumber>(0));
  attributes_.Put("Filter", std::make_unique<TPdfArray>(manager));
}

void TPdfStream::EmitValue(TStream& stream) {
  // Nothing is ever compressed, so a deflate filter would lie about the data.
  if (TPdfArray* filter = attributes_.LookupArray("Filter")) filter->RemoveNameItem("FlateDecode");
  const std::string& bytes = data_.Bytes();
  if (TPdfNumber* length = attributes_.LookupNumber("Length"))
    length->SetValue(static_cast<int32_t>(bytes.size()));
  attributes_.Emit(stream);
  WriteText("\r\nstream\r\n", stream);
  stream.WriteBuffer(bytes.data(), bytes.size());
  // The byte count in Length covers only the data, not this newline.
  WriteText("\nendstream", stream);
}
