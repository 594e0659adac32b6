/*
 * Wraps a bitmap for row access. The reader converts the bitmap to its format up front and returns
 * its scan lines. The writer allocates a zeroed pixel block on the first RowPointer call and, on
 * destruction, replaces the bitmap's contents with those pixels and any colour table.
 */
#include "gif/dib.h"

#include <cstdlib>
#include <new>

#include "gif/gif_exception.h"
#include "platform/core/exceptions.h"

TDIBReader::TDIBReader(TBitmap* bitmap, TPixelFormat pixel_format)
    : TDIB(bitmap, pixel_format) {
  bitmap_->SetPixelFormat(pixel_format);
}

void* TDIBReader::RowPointer(int row) { return bitmap_->ScanLine(row); }

TDIBWriter::TDIBWriter(TBitmap* bitmap, const TPalette& palette, int width, int height,
                       TPixelFormat pixel_format)
    : TDIB(bitmap, pixel_format), width_(width), height_(std::abs(height)) {
  if (pixel_format != pf8bit && pixel_format != pf24bit) {
    throw GIFException(sUnsupportedPixelFormat);
  }
  // A negative height (a top-down image) is as good as a positive one; a
  // negative width is not a size at all.
  if (width <= 0 || height == 0) throw GIFException(sInvalidImageDimensions);
  if (pixel_format == pf8bit) {
    // Always a full table of 256, as the bitmap's colour table block holds.
    color_table_.resize(256);
    for (size_t i = 0; i < palette.size() && i < 256; ++i) {
      color_table_[i] = {palette[i].peBlue, palette[i].peGreen, palette[i].peRed, 0};
    }
  }
}

TDIBWriter::~TDIBWriter() {
  // A writer whose rows were never asked for leaves the bitmap as it was.
  if (!has_dib_) return;
  bitmap_->Replace(width_, height_, pixel_format_, std::move(pixels_), std::move(color_table_));
}

void TDIBWriter::CreateDIB() {
  const int bits = BitsOf(pixel_format_);
  const char* const failure = GIFString(sDIBAllocFailed);
  // The size is checked before allocating, and an allocation failure below becomes the same
  // EOutOfMemory.
  if (!BitmapSizeAllowed(width_, height_, bits)) throw EOutOfMemory(failure);
  row_bytes_ = BitmapRowBytes(width_, bits);
  try {
    pixels_ = PixelBuffer(static_cast<size_t>(row_bytes_ * height_), PixelBuffer::kZeroed);
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory(failure);
  }
  has_dib_ = true;
}

void* TDIBWriter::RowPointer(int row) {
  if (!has_dib_) CreateDIB();
  // The block is made before this check, so even a rejected first call allocates it.
  if (row < 0 || row >= height_) {
    throw EInvalidGraphicOperation("Bereichsüberschreitung bei Zeilenindex");
  }
  return pixels_.data() + row * row_bytes_;
}
