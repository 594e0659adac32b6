/*
 * Builds a 24-bit copy of a picture at a sampled size by taking, for each target pixel, the source
 * pixel at the sampled row and column, with no blending.
 */
#include "gallery/resample.h"

#include <cstring>
#include <vector>

#include "platform/graphics/bitmap.h"

std::unique_ptr<TBitmap> ResamplePicture(const TBitmap& source, TPictureSize nominal) {
  const TPictureSize size = SampledBitmapSize(nominal);
  auto target = std::make_unique<TBitmap>();
  target->SetPixelFormat(pf24bit);
  target->SetSize(size.width, size.height);
  const std::vector<int> columns = SamplePositions(source.Width(), nominal.width, size.width);
  const std::vector<int> rows = SamplePositions(source.Height(), nominal.height, size.height);

  // Rows of other depths are widened to 24 bits once each, when first needed.
  const bool direct = source.BitsPerPixel() == 24;
  std::vector<uint8_t> widened(direct ? 0 : 3 * static_cast<size_t>(source.Width()));
  int widened_row = -1;
  for (int y = 0; y < size.height; ++y) {
    const uint8_t* from;
    if (direct) {
      from = source.ScanLine(rows[y]);
    } else {
      // Only the last widened row is kept, so a row is widened again only if another row was
      // sampled in between.
      if (rows[y] != widened_row) source.ReadRowBGR(widened_row = rows[y], widened.data());
      from = widened.data();
    }
    uint8_t* to = target->ScanLine(y);
    for (int column : columns) {
      // Both rows are three bytes per pixel, so column c starts at byte 3 * c.
      std::memcpy(to, from + 3 * column, 3);
      to += 3;
    }
  }
  target->Changed();
  return target;
}
