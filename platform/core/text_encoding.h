#pragma once

#include <string>

// Text inside the programs is UTF-8; the 8-bit files and wire formats of the
// Windows programs are Windows-1252. These routines convert between the two.

// True when every character of the UTF-8 text exists in Windows-1252.
bool FitsWin1252(const std::string& utf8);
// A character that Windows-1252 lacks becomes "?".
std::string Utf8ToWin1252(const std::string& utf8);
std::string Win1252ToUtf8(const std::string& bytes);
bool IsValidUtf8(const std::string& bytes);

// Text for HTML pages and mail bodies, which declare iso-8859-1: ISO-8859-1
// bytes, and a numeric character reference ("&#8364;") for every other
// character, the ones Windows-1252 keeps in 0x80..0x9F included, so readers
// that follow the label see the right text.
std::string Utf8ToHtmlLatin1(const std::string& utf8);

// The program's own text files: a text that fits Windows-1252 is written so,
// anything else as UTF-8; on reading, valid UTF-8 is taken as UTF-8 and
// anything else as Windows-1252. Nothing is lost either way.
std::string EncodeFileText(const std::string& utf8);
std::string DecodeFileText(const std::string& bytes);

// Decodes one UTF-8 sequence at `pos` and advances it; an invalid byte gives
// its own value (read as Windows-1252 would be wrong here, so callers check
// IsValidUtf8 first where that matters).
char32_t NextCodePoint(const std::string& utf8, size_t& pos);
void AppendUtf8(std::string& out, char32_t code_point);

// The Windows-1252 byte of a code point, or -1 when it has none.
int Win1252Byte(char32_t code_point);
char32_t Win1252CodePoint(unsigned char byte);
