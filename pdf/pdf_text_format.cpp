/*
 * Byte-level encoders for the writer: name escaping, literal-string escaping and the hex forms.
 * Unicode text is walked code point by code point with NextCodePoint and written as big-endian
 * UTF-16 hex.
 */
#include "pdf/pdf_text_format.h"

#include <cstring>

#include "platform/core/text_encoding.h"

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

void AppendHexByte(std::string& out, unsigned char byte) {
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 0x0F];
}

void AppendHexUnit(std::string& out, unsigned unit) {
  // The high byte goes first, which makes each unit big-endian.
  AppendHexByte(out, static_cast<unsigned char>(unit >> 8));
  AppendHexByte(out, static_cast<unsigned char>(unit & 0xFF));
}

}  // namespace

void WriteText(const std::string& bytes, TStream& stream) { stream.WriteString(bytes); }

std::string EscapeName(const std::string& name) {
  std::string out;
  out.reserve(name.size());
  for (char c : name) {
    auto byte = static_cast<unsigned char>(c);
    // Example: a space becomes #20 and # itself becomes #23, so a reader can undo every escape.
    if (byte < 33 || byte > 126 || std::strchr("#%()/<>[]{}", c) != nullptr) {
      out += '#';
      AppendHexByte(out, byte);
    } else {
      out += c;
    }
  }
  return out;
}

std::string EscapeText(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size() + 8);
  for (char c : bytes) {
    // Only delimiters and control characters change; every other byte, including the Windows-1252
    // ones, passes through.
    switch (c) {
      case '(': out += "\\("; break;
      case ')': out += "\\)"; break;
      case '\\': out += "\\\\"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default: out += c;
    }
  }
  return out;
}

// Anything Windows-1252 cannot carry counts here, not only two-byte characters.
bool HasDoubleByteChars(const std::string& utf8) { return !FitsWin1252(utf8); }

std::string ToUtf16Hex(const std::string& utf8) {
  std::string out;
  size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t cp = NextCodePoint(utf8, pos);
    // Beyond the 16-bit range a surrogate pair is written: U+1F600 leaves 0xF600 after the
    // subtraction, which gives D83D and then DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      AppendHexUnit(out, 0xD800 + static_cast<unsigned>(cp >> 10));
      AppendHexUnit(out, 0xDC00 + static_cast<unsigned>(cp & 0x3FF));
    } else {
      AppendHexUnit(out, static_cast<unsigned>(cp));
    }
  }
  return out;
}

std::string ToHex(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) AppendHexByte(out, static_cast<unsigned char>(c));
  return out;
}

// The byte-order mark alone: viewers (poppler among them) show a language
// escape sequence as stray characters instead of skipping it.
std::string UnicodeMarker() { return "FEFF"; }
