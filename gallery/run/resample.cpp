#include "gallery/run/resample.h"

#include <vector>

#include "gallery/run/transparency_mask.h"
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

  // Only the sampled pixels are read: the source may be an 8-bit row of a
  // billion pixels, three times that widened.
  for (int y = 0; y < size.height; ++y) source.ReadColumnsBGR(rows[y], columns, target->ScanLine(y));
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
