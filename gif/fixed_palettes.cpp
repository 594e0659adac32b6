#include "gif/fixed_palettes.h"

#include <array>

namespace {

TPaletteEntry Entry(int red, int green, int blue, uint8_t flags = 0) {
  return {static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue),
          flags};
}

TPalette Greys(std::initializer_list<int> levels) {
  TPalette palette;
  for (int level : levels) palette.push_back(Entry(level, level, level, PC_NOCOLLAPSE));
  return palette;
}

// The static colours every palette display reserves: ten at the bottom and
// ten at the top of the system palette.
constexpr std::array<std::array<uint8_t, 3>, 20> kStaticColors = {{
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
}};

}  // namespace

TPalette WebCubePalette() {
  TPalette palette;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) palette.push_back(Entry(51 * r, 51 * g, 51 * b));
  return palette;
}

TPalette Gray256Palette() {
  TPalette palette;
  for (int i = 0; i < 256; ++i) palette.push_back(Entry(i, i, i, PC_NOCOLLAPSE));
  return palette;
}

TPalette MonoPalette() { return Greys({0, 255}); }

TPalette Gray4Palette() { return Greys({0, 128, 192, 255}); }

TPalette DefaultPalette() {
  TPalette palette;
  for (const auto& c : kStaticColors) palette.push_back(Entry(c[0], c[1], c[2]));
  return palette;
}

// There is no screen palette to ask on a true-colour display, so the
// halftone palette is fixed: the first ten static colours (0-9), the web
// cube (10-225), twenty greys 12 apart from 6 to 234 (226-245) that fill
// the cube's grey gaps, and the last ten static colours (246-255).
TPalette ScreenHalftonePalette() {
  const TPalette statics = DefaultPalette();
  TPalette palette(statics.begin(), statics.begin() + 10);
  const TPalette cube = WebCubePalette();
  palette.insert(palette.end(), cube.begin(), cube.end());
  for (int i = 0; i < 20; ++i) palette.push_back(Entry(6 + 12 * i, 6 + 12 * i, 6 + 12 * i));
  palette.insert(palette.end(), statics.begin() + 10, statics.end());
  return palette;
}
