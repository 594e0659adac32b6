#pragma once

#include <cstdint>

// Widths of the standard fonts in 1/1000 of the font size for the WinAnsi
// character codes 32 to 255 (index 0 is code 32). The four Courier faces
// share one table, and each oblique Helvetica its upright one.
constexpr int kFontWidthFirstChar = 32;
constexpr int kFontWidthCount = 224;

extern const uint16_t kCourierWidths[kFontWidthCount];
extern const uint16_t kHelveticaWidths[kFontWidthCount];
extern const uint16_t kHelveticaBoldWidths[kFontWidthCount];
extern const uint16_t kTimesRomanWidths[kFontWidthCount];
extern const uint16_t kTimesBoldWidths[kFontWidthCount];
extern const uint16_t kTimesItalicWidths[kFontWidthCount];
extern const uint16_t kTimesBoldItalicWidths[kFontWidthCount];
