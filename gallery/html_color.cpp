/*
 * Converts "#RRGGBB" text to a plain 32-bit colour with red in the lowest byte, and back to text
 * with upper-case digits.
 */
#include "gallery/html_color.h"

#include <cctype>

uint32_t HtmlToColor(const std::string& text) {
  const std::string digits = text.size() > 1 ? text.substr(1, 6) : std::string();
  if (digits.empty()) return 0;
  uint32_t number = 0;
  for (char c : digits) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return 0;
    const int value = std::isdigit(static_cast<unsigned char>(c))
                          ? c - '0'
                          : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
    number = number * 16 + static_cast<uint32_t>(value);
  }
  // Red and blue trade places: "#112233" reads as 0x112233 and is returned as 0x332211.
  const uint32_t red = (number >> 16) & 0xFF, green = (number >> 8) & 0xFF, blue = number & 0xFF;
  return red | (green << 8) | (blue << 16);
}

std::string ColorToHtml(uint32_t color) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text = "#";
  // Emitting the low byte first puts red back in front.
  for (int shift : {0, 8, 16}) {
    const unsigned byte = (color >> shift) & 0xFF;
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}
