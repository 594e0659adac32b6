/*
 * Writes the file's header line and its trailer, whose startxref value is the offset stored before
 * writing.
 */
#include "pdf/pdf_file_parts.h"

#include <string>

#include "pdf/pdf_number.h"
#include "pdf/pdf_text_format.h"

void TPdfHeader::WriteToStream(TStream& stream) const { WriteText("%PDF-1.2 \r\n", stream); }

// Size starts at 0; SaveToStream sets it.
TPdfTrailer::TPdfTrailer(TPdfObjectMgr* manager) : dictionary_(manager) {
  dictionary_.Put("Size", std::make_unique<TPdfNumber>(0));
}

void TPdfTrailer::WriteToStream(TStream& stream) {
  WriteText("trailer\r\n", stream);
  dictionary_.Emit(stream);
  WriteText("\r\nstartxref\r\n" + std::to_string(xref_offset_) + "\r\n%%EOF\r\n", stream);
}
