/*
 * Builds a fresh palette for the given indexed pixel format by switching on it; any other format
 * gets an empty vector.
 */
#include "platform/graphics/palettes.h"

namespace {

constexpr TColor kSixteen[16] = {clBlack, clMaroon, clGreen, clOlive,  clNavy, clPurple,
                                 clTeal,  clSilver, clGray,  clRed,    clLime, clYellow,
                                 clBlue,  clFuchsia, clAqua, clWhite};

}  // namespace

std::vector<TRGBQuad> StandardPalette(TPixelFormat format) {
  std::vector<TRGBQuad> palette;
  switch (format) {
    case pf1bit:
      palette = {QuadOf(clBlack), QuadOf(clWhite)};
      break;
    case pf4bit:
      for (TColor c : kSixteen) palette.push_back(QuadOf(c));
      break;
    case pf8bit:
      for (TColor c : kSixteen) palette.push_back(QuadOf(c));
      // Steps of 51 take each channel's six levels from 0 to 255.
      for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
          for (int b = 0; b < 6; ++b)
            palette.push_back({static_cast<uint8_t>(b * 51), static_cast<uint8_t>(g * 51),
                               static_cast<uint8_t>(r * 51), 0});
      // Greys fill the rest up to 256: after 16 colours and 216 cube entries, i runs 1 to 24,
      // giving v = i * 255 / 25 from 10 up to 244, so neither black nor white is added twice.
      for (int i = 1; palette.size() < 256; ++i) {
        uint8_t v = static_cast<uint8_t>(i * 255 / 25);
        palette.push_back({v, v, v, 0});
      }
      break;
    default:
      break;
  }
  return palette;
}
