#pragma once

#include <cstdint>

#include "pdf/pdf_dictionary.h"
#include "pdf/pdf_xref.h"

// The header line, "%PDF-1.2 \r\n" (the blank is part of it).
class TPdfHeader {
 public:
  void WriteToStream(TStream& stream) const;
};

// The trailer dictionary ("Size", "Root", "Info") and the offset of the
// cross-reference section.
class TPdfTrailer {
 public:
  explicit TPdfTrailer(TPdfObjectMgr* manager);
  TPdfDictionary& Dictionary() { return dictionary_; }
  int64_t XrefOffset() const { return xref_offset_; }
  void SetXrefOffset(int64_t offset) { xref_offset_ = offset; }
  // "trailer\r\n", the dictionary, "\r\nstartxref\r\n", the offset, "\r\n%%EOF\r\n".
  void WriteToStream(TStream& stream);

 private:
  TPdfDictionary dictionary_;
  int64_t xref_offset_ = 0;
};
