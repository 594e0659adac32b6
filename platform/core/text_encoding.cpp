/*
 * Converts between UTF-8 and Windows-1252 by way of code points. NextCodePoint reads UTF-8,
 * AppendUtf8 writes it, and the kHigh table maps the bytes 0x80..0x9F in both directions, while
 * every other byte is its own code point. The file routines sit on top of these: DecodeFileText
 * keeps valid UTF-8 as it is, and EncodeFileText chooses Windows-1252 only where decoding those
 * bytes would give back the same text.
 */
#include "platform/core/text_encoding.h"

namespace {

// Windows-1252 bytes 0x80..0x9F; 0 marks the five bytes with no character
// (they map to the C1 control of the same value, as Windows itself does).
constexpr char32_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

char32_t Win1252CodePoint(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F && kHigh[byte - 0x80] != 0) return kHigh[byte - 0x80];
  return byte;
}

int Win1252Byte(char32_t cp) {
  // ASCII and 0xA0..0xFF are their own bytes, so 0xE9 gives 0xE9. Other code points are looked up
  // in the table, and a code point in 0x80..0x9F whose entry is 0 maps to itself.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == cp) return 0x80 + i;
  if (cp >= 0x80 && cp <= 0x9F && kHigh[cp - 0x80] == 0) return static_cast<int>(cp);
  return -1;
}

char32_t NextCodePoint(const std::string& s, size_t& pos) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char b0 = byte(pos);
  // The high bits of the lead byte give the length. Continuation bytes and 0xF8..0xFF give 0 and
  // are handled like ASCII, as a single byte.
  int length = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
  if (length <= 1 || pos + length > s.size()) {
    ++pos;
    return b0;
  }
  // For "\xC3\xA9" the length is 2 and the lead keeps 0xC3 & 0x1F = 0x03. The continuation then
  // adds 0x29, giving (0x03 << 6) | 0x29 = 0xE9.
  char32_t cp = b0 & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    unsigned char b = byte(pos + i);
    // A sequence broken by a non-continuation byte gives only its lead byte and advances by one,
    // so the next byte is read afresh.
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return b0;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  pos += length;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool IsValidUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    auto b0 = static_cast<unsigned char>(s[i]);
    size_t length = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > s.size()) return false;
    char32_t cp = length == 1 ? b0 : (b0 & (0x7F >> length));
    for (size_t k = 1; k < length; ++k) {
      auto b = static_cast<unsigned char>(s[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not UTF-8.
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin is indexed by length. "\xC0\x80" decodes to 0, which is below kMin[2] = 0x80, so it is
    // rejected.
    if (cp < kMin[length] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;
    i += length;
  }
  return true;
}

bool FitsWin1252(const std::string& utf8) {
  size_t pos = 0;
  while (pos < utf8.size())
    if (Win1252Byte(NextCodePoint(utf8, pos)) < 0) return false;
  return true;
}

std::string Utf8ToWin1252(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    int b = Win1252Byte(NextCodePoint(utf8, pos));
    out += b >= 0 ? static_cast<char>(b) : '?';
  }
  return out;
}

std::string Utf8ToHtmlLatin1(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t cp = NextCodePoint(utf8, pos);
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
      out += static_cast<char>(cp);
    else
      out += "&#" + std::to_string(static_cast<unsigned long>(cp)) + ";";
  }
  return out;
}

std::string Win1252ToUtf8(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) AppendUtf8(out, Win1252CodePoint(static_cast<unsigned char>(c)));
  return out;
}

std::string EncodeFileText(const std::string& utf8) {
  if (!FitsWin1252(utf8)) return utf8;
  std::string bytes = Utf8ToWin1252(utf8);
  // For "é" the bytes are "\xE9", which is not valid UTF-8, so they are kept. For "Ã©" the bytes
  // are "\xC3\xA9", which would be read back as "é", so the UTF-8 form is written instead.
  return bytes == utf8 || !IsValidUtf8(bytes) ? bytes : utf8;
}

std::string EncodeFileTextCut(const std::string& utf8, size_t width) {
  // The count drops until the encoded form fits, and count 0 gives an empty string, so the loop
  // always ends. For "aαb" and width 3, the whole text needs 4 UTF-8 bytes, while "aα" needs 3 and
  // is returned.
  for (size_t count = width;; --count) {
    std::string bytes = EncodeFileText(FirstCharacters(utf8, count));
    if (bytes.size() <= width) return bytes;
  }
}

std::string FirstCharacters(const std::string& utf8, size_t count) {
  size_t pos = 0;
  for (size_t n = 0; n < count && pos < utf8.size(); ++n) NextCodePoint(utf8, pos);
  return utf8.substr(0, pos);
}

std::string DecodeFileText(const std::string& bytes) {
  return IsValidUtf8(bytes) ? bytes : Win1252ToUtf8(bytes);
}
