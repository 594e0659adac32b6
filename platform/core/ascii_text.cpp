/*
 * Case folding, character classes and trimming, byte by byte on ASCII only, so results do not
 * depend on the locale.
 */
#include "platform/core/ascii_text.h"

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string AsciiLower(std::string text) {
  for (char& c : text) c = AsciiLower(c);
  return text;
}

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsAsciiLetterOrDigit(char c) { return IsAsciiLetter(c) || IsAsciiDigit(c); }

std::string Trim(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return text.substr(begin, end - begin);
}

bool HoldsLineBreakOrNul(const std::string& value) {
  // Giving the literal a length of 3 keeps the NUL in the set; a plain "\r\n\0" would end at the
  // NUL.
  return value.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}
