#pragma once

#include <string>

#include "platform/core/streams.h"

// Text helpers shared by every part of the writer. Names and escaped texts
// work on bytes; the Unicode helpers take the program's UTF-8 text.

void WriteText(const std::string& bytes, TStream& stream);

// "#XX" for bytes outside 33..126 and for the PDF delimiters.
std::string EscapeName(const std::string& name);
// Backslash before "(", ")" and "\"; \r \n \t \b \f as escapes.
std::string EscapeText(const std::string& bytes);

// True when the text holds a character that the 8-bit code page
// (Windows-1252) cannot carry, so it must go out in the Unicode form.
bool HasDoubleByteChars(const std::string& utf8);

std::string ToUtf16Hex(const std::string& utf8);  // UTF-16BE, four upper-case hex digits per unit
std::string ToHex(const std::string& bytes);      // two upper-case hex digits per byte
std::string UnicodeMarker();                      // the byte-order mark "FEFF"
