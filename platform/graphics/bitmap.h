#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/canvas.h"  // Canvas() hands one out
#include "platform/graphics/colors.h"
#include "platform/graphics/graphic.h"
#include "platform/graphics/pixel_buffer.h"

// pfDevice is what a new bitmap has; it is laid out as 24 bits per pixel.
enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf24bit, pf32bit };

// tmAuto takes the transparent colour from the bottom-left pixel.
enum TTransparentMode { tmAuto, tmFixed };

// The largest pixel buffer a bitmap may have; a size beyond it, or a
// negative size, is refused before anything is allocated.
constexpr int64_t kMaxBitmapBytes = int64_t(1) << 30;

// Bytes of one row of `width` pixels at `bits` per pixel, padded to 32 bits.
constexpr int64_t BitmapRowBytes(int64_t width, int bits) { return (width * bits + 31) / 32 * 4; }
bool BitmapSizeAllowed(int64_t width, int64_t height, int bits);

int BitsOf(TPixelFormat format);

// A device-independent bitmap in memory: rows top-down, each padded to 32
// bits; 24-bit pixels are blue, green, red; 32-bit pixels blue, green, red
// and an unused byte; 1-, 4- and 8-bit pixels index the palette, the
// leftmost pixel in the high bits of a byte.
class TBitmap : public TGraphic {
 public:
  TBitmap();
  ~TBitmap() override;

  const char* ClassName() const override { return "TBitmap"; }
  bool Empty() const override { return width_ == 0 || height_ == 0; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  // Resizing keeps the pixels of the overlapping area; new pixels are white.
  void SetWidth(int value) override { SetSize(value, height_); }
  void SetHeight(int value) override { SetSize(width_, value); }
  void SetSize(int width, int height);

  TPixelFormat PixelFormat() const { return format_; }
  // Converts the pixels to the new format (indexed formats take the nearest
  // palette colour) and gives indexed formats their standard palette.
  void SetPixelFormat(TPixelFormat value);
  int BitsPerPixel() const { return BitsOf(format_); }
  int BytesPerRow() const { return static_cast<int>(BitmapRowBytes(width_, BitsPerPixel())); }
  bool Monochrome() const;

  // Row y (0 is the top row); raises EInvalidGraphic for a row out of range.
  uint8_t* ScanLine(int y);
  const uint8_t* ScanLine(int y) const;

  // The colour table of the indexed formats (empty for 24 and 32 bits).
  const std::vector<TRGBQuad>& Palette() const { return palette_; }
  void SetPalette(const std::vector<TRGBQuad>& palette);

  // The colour of a pixel; clNone outside the bitmap.
  TColor Pixel(int x, int y) const;
  // Ignored outside the bitmap; indexed formats take the nearest palette colour.
  void SetPixel(int x, int y, TColor color);
  // Row y as 24-bit blue, green, red triples (3 x Width bytes into `out`).
  void ReadRowBGR(int y, uint8_t* out) const;
  // The pixels of row y at `columns` as blue, green, red triples (3 bytes a
  // column into `out`), without widening the whole row; a column outside
  // the bitmap raises EInvalidGraphic.
  void ReadColumnsBGR(int y, const std::vector<int>& columns, uint8_t* out) const;

  TCanvas& Canvas();

  TColor TransparentColor() const;
  void SetTransparentColor(TColor value);
  TTransparentMode TransparentMode() const { return transparent_mode_; }
  void SetTransparentMode(TTransparentMode value);

  void Assign(const TGraphic& source) override;
  // BMP files: 1, 4, 8, 24 and 32 bits; RLE4/RLE8, bottom-up and top-down on reading.
  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) override;
  void Draw(TCanvas& canvas, const TRect& rect) override;
  // CF_BITMAP: the clipboard's picture, and a copy of this bitmap.
  void LoadFromClipboardFormat(TClipboardFormat format) override;
  void SaveToClipboardFormat(TClipboardFormat& format, std::unique_ptr<TBitmap>& data) override;

  // Index of the palette entry closest to `color` (exact match first).
  int NearestIndex(TColor color) const;
  // Replaces size, format and pixels at once (used by the readers). A buffer
  // that does not hold exactly BitmapRowBytes x height bytes raises
  // EInvalidGraphic and leaves the bitmap as it was.
  void Replace(int width, int height, TPixelFormat format, PixelBuffer pixels,
               std::vector<TRGBQuad> palette);
  void Changed() { TGraphic::Changed(); }

 private:
  void StorePixel(uint8_t* row, int x, TColor color) const;
  TColor LoadPixel(const uint8_t* row, int x) const;

  int width_ = 0;
  int height_ = 0;
  TPixelFormat format_ = pfDevice;
  PixelBuffer pixels_;
  std::vector<TRGBQuad> palette_;
  TColor transparent_color_ = clDefault;
  TTransparentMode transparent_mode_ = tmAuto;
  std::unique_ptr<TCanvas> canvas_;
};
