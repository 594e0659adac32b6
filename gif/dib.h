#pragma once

#include <cstdint>
#include <vector>

#include "gif/palette.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/pixel_buffer.h"

// Row access to a bitmap as a device-independent bitmap of one pixel format.
class TDIB {
 public:
  TDIB(TBitmap* bitmap, TPixelFormat pixel_format)
      : bitmap_(bitmap), pixel_format_(pixel_format) {}
  virtual ~TDIB() = default;
  TDIB(const TDIB&) = delete;
  TDIB& operator=(const TDIB&) = delete;

  virtual void* RowPointer(int row) = 0;
  TPixelFormat PixelFormat() const { return pixel_format_; }

 protected:
  TBitmap* bitmap_;
  TPixelFormat pixel_format_;
};

// Reads a bitmap's rows in the given format; the bitmap itself is converted
// to that format first.
class TDIBReader : public TDIB {
 public:
  TDIBReader(TBitmap* bitmap, TPixelFormat pixel_format);
  void* RowPointer(int row) override;
  int Width() const { return bitmap_->Width(); }
  int Height() const { return bitmap_->Height(); }
};

// Builds an 8- or 24-bit image row by row and hands it, with its palette,
// to the target bitmap when the writer is destroyed.
class TDIBWriter : public TDIB {
 public:
  // Raises GIFException for a format other than 8 or 24 bits and for an
  // empty size. The palette may be empty (none).
  TDIBWriter(TBitmap* bitmap, const TPalette& palette, int width, int height,
             TPixelFormat pixel_format);
  ~TDIBWriter() override;

  // Row 0 is the top row. The pixel block is made on first use.
  void* RowPointer(int row) override;

 private:
  void CreateDIB();

  std::vector<TRGBQuad> color_table_;
  int width_;
  int height_;
  PixelBuffer pixels_;
  int64_t row_bytes_ = 0;
  bool has_dib_ = false;
};
