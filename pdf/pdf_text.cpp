/*
 * Chooses, for each text, between a Windows-1252 literal string and a UTF-16 hex string with a
 * byte-order mark.
 */
#include "pdf/pdf_text.h"

#include <algorithm>

#include "pdf/pdf_text_format.h"
#include "platform/core/text_encoding.h"

namespace {

bool AllPrintableAscii(const std::string& text) {
  // Any byte outside 32..126 fails the test, including every byte of a multi-byte UTF-8 character.
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 32 && c <= 126; });
}

}  // namespace

void TPdfText::EmitValue(TStream& stream) {
  if (HasDoubleByteChars(value_) || (unicode_beyond_ascii_ && !AllPrintableAscii(value_))) {
    WriteText("<" + UnicodeMarker() + ToUtf16Hex(value_) + ">", stream);
    return;
  }
  WriteText("(" + EscapeText(Utf8ToWin1252(value_)) + ")", stream);
}
