#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/streams.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"

// What the loader fuzzers do with every picture that loaded: draw it
// stretched and unstretched, read each pixel through the palette, and write
// it as a BMP that must read back with the same pixels. Pictures above a
// megapixel (a tiny run-length file may claim a gigabyte) are only drawn,
// which reads just the pixels sampled, so the fuzzer's time goes into many
// inputs.
inline constexpr int64_t kFullyUsedPixels = int64_t{1} << 20;

inline void UseEveryPixel(TBitmap& picture) {
  TBitmap small;
  small.SetSize(16, 16);
  small.Canvas().StretchDraw(Rect(0, 0, 16, 16), picture);
  small.Canvas().Draw(-3, -2, picture);
  if (int64_t(picture.Width()) * picture.Height() > kFullyUsedPixels) return;

  std::vector<uint8_t> row(size_t(picture.Width()) * 3);
  std::vector<uint8_t> all;
  for (int y = 0; y < picture.Height(); ++y) {
    picture.ReadRowBGR(y, row.data());
    all.insert(all.end(), row.begin(), row.end());
  }
  TMemoryStream file;
  picture.SaveToStream(file);
  file.SetPosition(0);
  TBitmap back;
  back.LoadFromStream(file);
  for (int y = 0; y < back.Height(); ++y) {
    back.ReadRowBGR(y, row.data());
    if (!std::equal(row.begin(), row.end(), all.begin() + static_cast<std::ptrdiff_t>(row.size() * y)))
      __builtin_trap();  // a saved bitmap reads back different
  }
}
