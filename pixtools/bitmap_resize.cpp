#include "pixtools/bitmap_resize.h"

#include <cstring>
#include <vector>

#include "pixtools/bgr_rows.h"
#include "pixtools/sample_positions.h"
#include "platform/core/exceptions.h"

namespace {

// Copies one 3-byte pixel with a single 4-byte move; the extra byte lands on
// the next target pixel, which is written afterwards.
inline void CopyPixelWide(uint8_t* to, const uint8_t* from) {
  uint32_t pixel;
  std::memcpy(&pixel, from, 4);
  std::memcpy(to, &pixel, 4);
}

}  // namespace

std::unique_ptr<TBitmap> ResizeBitmap(const TBitmap& source, int width, int height) {
  if (width < 1 || height < 1) throw EInvalidGraphic("Cannot resize a picture to less than 1 x 1 pixels");
  if (source.Empty()) throw EInvalidGraphic("Cannot resize an empty picture");
  auto target = std::make_unique<TBitmap>();
  target->SetWidth(width);
  target->SetHeight(height);

  // Every target column reads the same source column in every row, and every
  // row the same source row, so the sampling is worked out once per axis.
  BgrRows source_rows(source);
  std::vector<uint32_t> column_offsets;
  column_offsets.reserve(static_cast<size_t>(width));
  for (int column : SamplePositions(source.Width(), width)) column_offsets.push_back(static_cast<uint32_t>(column) * 3);
  const std::vector<int> rows = SamplePositions(source.Height(), height);

  // The wide copy may not read past the source row nor write past the last
  // target pixel; the offsets only grow, so the columns that allow it come first.
  size_t wide = 0;
  while (wide + 1 < column_offsets.size() && column_offsets[wide] + 4 <= source_rows.ReadableBytes()) ++wide;

  for (int y = 0; y < height; ++y) {
    const uint8_t* from = source_rows.Row(rows[static_cast<size_t>(y)]);
    uint8_t* to = target->ScanLine(y);
    for (size_t x = 0; x < wide; ++x) CopyPixelWide(to + x * 3, from + column_offsets[x]);
    for (size_t x = wide; x < column_offsets.size(); ++x) std::memcpy(to + x * 3, from + column_offsets[x], 3);
  }
  target->Changed();
  return target;
}
