/*
 * Four ways of turning a colour into a palette index plus the colour stored there. The fast lookup
 * keeps a 32768-cell table keyed by 5 bits per channel. Its constructor seeds each cell that holds
 * palette colours with the first of them and records cells holding several, so exact matches can
 * be found. NearestIndex then searches the whole palette only for a cell seen for the first time.
 * The other three compute the index by formula.
 */
#include "gif/colour_lookup.h"

#include <algorithm>
#include <cstdlib>

// At most 256 palette entries are kept, so each index fits in the uint8_t lists and the int16_t
// cache.
TFastColorLookup::TFastColorLookup(const TPalette& palette)
    : TColorLookup(static_cast<int>(std::min<size_t>(palette.size(), 256))),
      entries_(palette.begin(), palette.begin() + colors_),
      cache_(32768, -1),
      shared_(32768, 0) {
  for (int i = 0; i < colors_; ++i) {
    const int cell = Cell(entries_[i].peRed, entries_[i].peGreen, entries_[i].peBlue);
    if (cache_[cell] < 0) {
      cache_[cell] = static_cast<int16_t>(i);
      continue;
    }
    // Without this an exact palette colour would take the cell's first
    // colour, and a picture of N colours reduced to N would change.
    if (shared_[cell] == 0) {
      shared_entries_.push_back({static_cast<uint8_t>(cache_[cell])});
      shared_[cell] = static_cast<uint8_t>(shared_entries_.size());
    }
    shared_entries_[shared_[cell] - 1].push_back(static_cast<uint8_t>(i));
  }
}

int TFastColorLookup::NearestIndex(int red, int green, int blue, int& out_red,
                                   int& out_green, int& out_blue) {
  const int cell_index = Cell(red, green, blue);
  if (shared_[cell_index] != 0) {
    for (uint8_t i : shared_entries_[shared_[cell_index] - 1]) {
      const TPaletteEntry& e = entries_[i];
      if (e.peRed == red && e.peGreen == green && e.peBlue == blue) {
        out_red = red;
        out_green = green;
        out_blue = blue;
        return i;
      }
    }
  }
  int16_t& cell = cache_[cell_index];
  if (cell < 0) {
    int best = 0;
    // Larger than any possible distance, which is 765 at most, so the first entry always becomes
    // the first best.
    int best_distance = 0x30000;
    for (int i = 0; i < colors_; ++i) {
      const TPaletteEntry& e = entries_[i];
      const int distance =
          std::abs(red - e.peRed) + std::abs(green - e.peGreen) + std::abs(blue - e.peBlue);
      if (distance < best_distance) {
        best_distance = distance;
        best = i;
      }
    }
    cell = static_cast<int16_t>(best);
  }
  if (colors_ > 0) {
    const TPaletteEntry& e = entries_[cell];
    out_red = e.peRed;
    out_green = e.peGreen;
    out_blue = e.peBlue;
  } else {
    out_red = out_green = out_blue = 0;
  }
  return cell;
}

int TNetscapeColorLookup::NearestIndex(int red, int green, int blue, int& out_red,
                                       int& out_green, int& out_blue) {
  // (value + 3) div 51 is the cube's own level rule, not the nearest level.
  const int r = (red + 3) / 51;
  const int g = (green + 3) / 51;
  const int b = (blue + 3) / 51;
  out_red = r * 51;
  out_green = g * 51;
  out_blue = b * 51;
  // Example: red 255 gives level 5, green and blue 0 give level 0, so the index is 180 and the
  // colour 255,0,0.
  return b + 6 * g + 36 * r;
}

int TGrayScaleLookup::NearestIndex(int red, int green, int blue, int& out_red,
                                   int& out_green, int& out_blue) {
  const int grey = (77 * red + 150 * green + 29 * blue) >> 8;
  out_red = out_green = out_blue = grey;
  return grey;
}

int TMonochromeLookup::NearestIndex(int red, int green, int blue, int& out_red,
                                    int& out_green, int& out_blue) {
  // The weights sum to 256, so the threshold sits just above mid-grey: grey 127 gives 32512 and
  // black, grey 128 gives 32768 and white.
  if (77 * red + 150 * green + 29 * blue < 32513) {
    out_red = out_green = out_blue = 0;
    return 0;
  }
  out_red = out_green = out_blue = 255;
  return 1;
}
