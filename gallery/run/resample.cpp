/*
 * Nearest-sample resampling of 24-bit pictures, 8-bit colour indices and transparency masks; each
 * works out its row and column positions once and then copies pixel by pixel.
 */
#include "gallery/run/resample.h"

#include <cstring>
#include <string>
#include <vector>

#include "gallery/run/transparency_mask.h"
#include "platform/core/exceptions.h"
#include "platform/graphics/bitmap.h"

namespace {

void RefuseEmpty(const TBitmap& source) {
  if (source.Empty()) throw EInvalidGraphic("A picture without pixels cannot be resampled");
}

}  // namespace

std::unique_ptr<TBitmap> ResamplePicture(const TBitmap& source, TPictureSize nominal) {
  RefuseEmpty(source);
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

std::unique_ptr<TBitmap> ResampleIndices(const TBitmap& source, TPictureSize nominal) {
  RefuseEmpty(source);
  const TPictureSize size = SampledBitmapSize(nominal);
  // Checked before the buffer is allocated, so an oversized target fails with its size in the
  // message before any memory is taken.
  if (!BitmapSizeAllowed(size.width, size.height, 8))
    throw EOutOfResources("A bitmap of " + std::to_string(size.width) + " x " + std::to_string(size.height) +
                          " pixels cannot be made");
  const std::vector<int> columns = ThumbnailSamplePositions(source.Width(), nominal.width, size.width);
  const std::vector<int> rows = ThumbnailSamplePositions(source.Height(), nominal.height, size.height);
  // Every pixel is written: the rows need no filling first, only their padding.
  const int64_t row_bytes = BitmapRowBytes(size.width, 8);
  // Rows are padded to BitmapRowBytes; the buffer size and each row's offset are worked out in 64
  // bits.
  PixelBuffer pixels(static_cast<size_t>(row_bytes * size.height), PixelBuffer::kUninitialised);
  for (int y = 0; y < size.height; ++y) {
    const uint8_t* from = source.ScanLine(rows[y]);
    uint8_t* to = pixels.data() + y * row_bytes;
    for (int x = 0; x < size.width; ++x) to[x] = from[columns[x]];
    // Only the padding after the last pixel is zeroed, because every pixel was written just above.
    std::memset(to + size.width, 0, static_cast<size_t>(row_bytes - size.width));
  }
  auto target = std::make_unique<TBitmap>();
  // The source's colour table goes with the indices, so each sampled index still names the colour
  // it had.
  target->Replace(size.width, size.height, pf8bit, std::move(pixels), source.Palette());
  return target;
}

TTransparencyMask ResampleTransparency(const TTransparencyMask& source, TPictureSize nominal) {
  const TPictureSize size = SampledBitmapSize(nominal);
  // Starts opaque; every row is then overwritten by SetSpan.
  TTransparencyMask target(size.width, size.height, false);
  const std::vector<int> columns = ThumbnailSamplePositions(source.Width(), nominal.width, size.width);
  const std::vector<int> rows = ThumbnailSamplePositions(source.Height(), nominal.height, size.height);
  std::vector<uint8_t> from(static_cast<size_t>(source.Width())), to(static_cast<size_t>(size.width));
  for (int y = 0; y < size.height; ++y) {
    // Rows sampled twice in a row are read once.
    if (y == 0 || rows[y] != rows[y - 1]) {
      source.ReadRow(rows[y], from.data());
      for (int x = 0; x < size.width; ++x) to[static_cast<size_t>(x)] = from[static_cast<size_t>(columns[x])];
    }
    target.SetSpan(0, y, to.data(), size.width);
  }
  return target;
}
