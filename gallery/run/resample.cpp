#include "gallery/run/resample.h"

#include <cstring>
#include <vector>

#include "gallery/run/transparency_mask.h"
#include "pixtools/bgr_rows.h"
#include "platform/core/exceptions.h"
#include "platform/graphics/bitmap.h"

std::unique_ptr<TBitmap> ResamplePicture(const TBitmap& source, TPictureSize nominal) {
  if (source.Empty()) throw EInvalidGraphic("A picture without pixels cannot be resampled");
  const TPictureSize size = SampledBitmapSize(nominal);
  auto target = std::make_unique<TBitmap>();
  target->SetPixelFormat(pf24bit);
  target->SetSize(size.width, size.height);
  const std::vector<int> columns = ThumbnailSamplePositions(source.Width(), nominal.width, size.width);
  const std::vector<int> rows = ThumbnailSamplePositions(source.Height(), nominal.height, size.height);

  BgrRows source_rows(source);
  for (int y = 0; y < size.height; ++y) {
    const uint8_t* from = source_rows.Row(rows[y]);
    uint8_t* to = target->ScanLine(y);
    for (int column : columns) {
      std::memcpy(to, from + 3 * column, 3);
      to += 3;
    }
  }
  target->Changed();
  return target;
}

TTransparencyMask ResampleTransparency(const TTransparencyMask& source, TPictureSize nominal) {
  const TPictureSize size = SampledBitmapSize(nominal);
  TTransparencyMask target(size.width, size.height, false);
  const std::vector<int> columns = ThumbnailSamplePositions(source.Width(), nominal.width, size.width);
  const std::vector<int> rows = ThumbnailSamplePositions(source.Height(), nominal.height, size.height);
  for (int y = 0; y < size.height; ++y)
    for (int x = 0; x < size.width; ++x)
      if (source.At(columns[static_cast<size_t>(x)], rows[static_cast<size_t>(y)])) target.Set(x, y, true);
  return target;
}
