/*
 * Converts "#RRGGBB" text to a colour value with red in the low byte, and back.
 */
#include "gallery/common/html_color.h"

#include <cctype>

#include "platform/core/ascii_text.h"

TColor HtmlToColor(const std::string& text) {
  // The first character is skipped whatever it is. "#F" reads as 0x00000F, which becomes blue 15
  // through RGB.
  const std::string digits = text.size() > 1 ? text.substr(1, 6) : std::string();
  if (digits.empty()) return 0;
  uint32_t number = 0;
  for (char c : digits) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return 0;
    const int value = std::isdigit(static_cast<unsigned char>(c))
                          ? c - '0'
                          : AsciiLower(c) - 'a' + 10;
    number = number * 16 + static_cast<uint32_t>(value);
  }
  return RGB(static_cast<uint8_t>(number >> 16), static_cast<uint8_t>(number >> 8),
             static_cast<uint8_t>(number));
}

std::string ColorToHtml(TColor color) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text = "#";
  // Shifts 0, 8 and 16 write red, green and blue in that order, so 0x0000FF gives "#FF0000".
  for (int shift : {0, 8, 16}) {
    const unsigned byte = (static_cast<uint32_t>(color) >> shift) & 0xFF;
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}
