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

// The program's own text files: on reading, valid UTF-8 is taken as UTF-8
// and anything else as Windows-1252. So a text is written in Windows-1252
// only when it fits and those bytes are plain ASCII or cannot be read as
// UTF-8 ("\xC3\xA9" would come back as one letter), else in UTF-8: every
// text comes back identical.
std::string EncodeFileText(const std::string& utf8);
std::string DecodeFileText(const std::string& bytes);
// The file form of a text for a field of `width` bytes: the text is cut to
// `width` characters first and then encoded; where that takes more bytes
// (UTF-8), the longest shorter start that fits.
std::string EncodeFileTextCut(const std::string& utf8, size_t width);

// The first `count` characters of a UTF-8 text.
std::string FirstCharacters(const std::string& utf8, size_t count);

// Decodes one UTF-8 sequence at `pos` and advances it; an invalid byte gives
// its own value (read as Windows-1252 would be wrong here, so callers check
// IsValidUtf8 first where that matters).
char32_t NextCodePoint(const std::string& utf8, size_t& pos);
void AppendUtf8(std::string& out, char32_t code_point);

// The Windows-1252 byte of a code point, or -1 when it has none.
int Win1252Byte(char32_t code_point);
char32_t Win1252CodePoint(unsigned char byte);
