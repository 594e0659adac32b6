#pragma once

#include <string>

#include "platform/graphics/colors.h"

// Colour values keep red in the lowest byte, then green, then blue.

// "#RRGGBB" -> colour value. Characters 2 to 7 are read as one hexadecimal
// number (fewer digits give a smaller number, anything not hexadecimal gives
// black); red and blue trade places into the colour's byte order.
TColor HtmlToColor(const std::string& text);

// Colour value -> "#RRGGBB" with upper-case digits.
std::string ColorToHtml(TColor color);
