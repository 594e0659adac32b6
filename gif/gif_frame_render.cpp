// A frame's pixels rendered into an 8-bit bitmap with its palette and a
// transparency mask, and drawn into a rectangle of a canvas.
#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "gif/colour_lookup.h"
#include "gif/dib.h"
#include "gif/dither_engines.h"
#include "gif/fixed_palettes.h"
#include "gif/gif_exception.h"
#include "gif/gif_image.h"
#include "gif/gif_progress.h"
#include "gif/gif_sub_image.h"
#include "platform/core/convert.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"

namespace {

// Collects the mask row by row: one bit per pixel, the leftmost pixel in
// the high bit, a set bit for a transparent pixel.
class TMaskBuilder {
 public:
  TMaskBuilder(int width, int height)
      : width_(width), height_(height), row_bytes_(BitmapRowBytes(width, 1)),
        bits_(static_cast<size_t>(row_bytes_ * height), PixelBuffer::kZeroed) {}
  void Set(int x, int y) {
    bits_[static_cast<size_t>(y * row_bytes_ + x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
    any_ = true;
  }
  // Marks the pixels of row `y` that hold `index`, eight at a time.
  void SetRow(int y, const uint8_t* row, int index) {
    uint8_t* out = &bits_[static_cast<size_t>(y * row_bytes_)];
    unsigned any = 0;
    int x = 0;
    const uint64_t pattern = 0x0101010101010101ull * static_cast<uint8_t>(index);
    for (; x + 8 <= width_; x += 8) {
      // The high bit of each byte equal to `index`, then those eight bits
      // gathered into one byte, the first pixel highest.
      uint64_t v;
      std::memcpy(&v, row + x, 8);
      v ^= pattern;
      const uint64_t equal = ~(((v & 0x7F7F7F7F7F7F7F7Full) + 0x7F7F7F7F7F7F7F7Full) | v | 0x7F7F7F7F7F7F7F7Full);
      const auto byte = static_cast<unsigned>(((equal >> 7) * 0x8040201008040201ull) >> 56);
      out[x / 8] = static_cast<uint8_t>(byte);
      any |= byte;
    }
    for (; x < width_; ++x) {
      const unsigned bit = static_cast<unsigned>(row[x] == index) << (7 - x % 8);
      out[x / 8] = static_cast<uint8_t>(out[x / 8] | bit);
      any |= bit;
    }
    any_ |= any != 0;
  }
  // The mask as a 1-bit bitmap (white where transparent), or none.
  std::unique_ptr<TBitmap> Make() {
    if (!any_) return nullptr;
    auto mask = std::make_unique<TBitmap>();
    mask->Replace(width_, height_, pf1bit, std::move(bits_), {QuadOf(clBlack), QuadOf(clWhite)});
    return mask;
  }

 private:
  int width_, height_;
  int64_t row_bytes_;
  PixelBuffer bits_;
  bool any_ = false;
};

}  // namespace

TBitmap* TGIFSubImage::Bitmap() {
  if (bitmap_ || Empty()) return bitmap_.get();
  TGIFProgress progress(image_, sProgressRendering, TProgressRedraw::prIfPaletteModified);
  bitmap_ = image_ && image_->DitherNeeded() ? RenderDithered() : RenderDirect();
  progress.Done(TProgressRedraw::prIfPaletteModified);
  if (image_ && image_->PaletteModified()) image_->Changed();
  return bitmap_.get();
}

bool TGIFSubImage::HasMask() {
  if (need_mask_ && transparent_) {
    FreeBitmap();
    Bitmap();
  }
  return mask_ != nullptr;
}

void TGIFSubImage::FreeBitmap() { bitmap_.reset(); }

void TGIFSubImage::FreeMask() {
  mask_.reset();
  need_mask_ = true;
}

std::unique_ptr<TBitmap> TGIFSubImage::RenderDirect() {
  auto bitmap = std::make_unique<TBitmap>();
  const bool want_mask = need_mask_ && transparent_;
  need_mask_ = false;
  const int transparent_index = want_mask && control_extension_ ? control_extension_->TransparentIndex() : -1;
  std::unique_ptr<TMaskBuilder> mask;
  if (transparent_index >= 0 && !mask_) mask = std::make_unique<TMaskBuilder>(width_, height_);
  {
    TDIBWriter writer(bitmap.get(), Palette(), width_, height_, pf8bit);
    std::vector<uint8_t> scratch(width_);
    for (int y = 0; y < height_; ++y) {
      const uint8_t* row = ReadRow(y, scratch.data());
      std::memcpy(writer.RowPointer(y), row, width_);
      if (mask) mask->SetRow(y, row, transparent_index);
    }
  }
  if (mask) mask_ = mask->Make();
  return bitmap;
}

std::unique_ptr<TBitmap> TGIFSubImage::RenderDithered() {
  auto bitmap = std::make_unique<TBitmap>();
  TNetscapeColorLookup lookup;
  TFloydSteinbergDitherer ditherer(width_, &lookup);
  TGIFColorMap& table = ActiveColorMap();
  const bool want_mask = need_mask_ && transparent_;
  need_mask_ = false;
  const int transparent_index = want_mask && control_extension_ ? control_extension_->TransparentIndex() : -1;
  std::unique_ptr<TMaskBuilder> mask;
  int fill = 0;
  int r, g, b;
  if (transparent_index >= 0 && !mask_) {
    mask = std::make_unique<TMaskBuilder>(width_, height_);
    // Under transparent pixels: the web colour nearest the transparent colour.
    if (table.Count() > 0) {
      TColor c = static_cast<TColor>(table.ColorAt(transparent_index));
      fill = lookup.NearestIndex(GetRValue(c), GetGValue(c), GetBValue(c), r, g, b);
    }
  }
  std::vector<TColor> colors(256, clBlack);
  for (int i = 0; i < table.Count(); ++i) colors[static_cast<size_t>(i)] = static_cast<TColor>(table.ColorAt(i));
  {
    TDIBWriter writer(bitmap.get(), WebCubePalette(), width_, height_, pf8bit);
    std::vector<uint8_t> scratch(width_);
    for (int y = 0; y < height_; ++y) {
      const uint8_t* row = ReadRow(y, scratch.data());
      auto* out = static_cast<uint8_t*>(writer.RowPointer(y));
      if (mask) std::memset(out, fill, width_);
      // The ditherer runs the rows in serpentine order.
      const int step = ditherer.Direction();
      for (int i = 0, x = step > 0 ? 0 : width_ - 1; i < width_; ++i, x += step) {
        if (mask && row[x] == transparent_index) {
          mask->Set(x, y);
          ditherer.SkipPixel();
          continue;
        }
        TColor c = colors[row[x]];
        out[x] = static_cast<uint8_t>(ditherer.DitherPixel(GetRValue(c), GetGValue(c), GetBValue(c), r, g, b));
      }
      ditherer.EndLine();
    }
  }
  if (mask) mask_ = mask->Make();
  return bitmap;
}

TPalette TGIFSubImage::Palette() {
  if (bitmap_ && !bitmap_->Palette().empty()) {
    TPalette palette;
    for (const TRGBQuad& q : bitmap_->Palette()) palette.push_back({q.rgbRed, q.rgbGreen, q.rgbBlue, 0});
    return palette;
  }
  if (!palette_.empty()) return palette_;
  if (image_ && image_->DitherNeeded()) {
    palette_ = WebCubePalette();
  } else if (color_map_.Count() == 0) {
    return image_ ? image_->Palette() : TPalette{};
  } else {
    palette_ = color_map_.MakePalette();
  }
  return palette_;
}

void TGIFSubImage::SetPalette(const TPalette& palette) {
  if (palette == palette_) return;
  palette_ = palette;
  if (bitmap_ && Palette() != palette) {
    FreeBitmap();
    if (image_) image_->Changed();
  }
}

TRect TGIFSubImage::FrameRect(const TRect& rect) const {
  const int sw = image_ ? std::max(1, image_->Width()) : std::max<int>(1, width_);
  const int sh = image_ ? std::max(1, image_->Height()) : std::max<int>(1, height_);
  return {rect.Left + MulDiv(left_, rect.Width(), sw), rect.Top + MulDiv(top_, rect.Height(), sh),
          rect.Left + MulDiv(left_ + width_, rect.Width(), sw), rect.Top + MulDiv(top_ + height_, rect.Height(), sh)};
}

namespace {

// What a draw reads of a frame: its rows of colour indices, their colours,
// and which pixels leave the canvas as it was.
struct TFrameSource {
  int width = 0, height = 0;
  std::function<const uint8_t*(int y, uint8_t* scratch)> rows;
  uint8_t colors[256][3] = {};  // blue, green, red
  int transparent_index = -1;   // pixels of this index are transparent
  const TBitmap* mask = nullptr;  // or those whose mask bit is set
};

void PutIndex(uint8_t* row, int x, int bits, uint8_t index) {
  if (bits == 8) {
    row[x] = index;
    return;
  }
  const int per_byte = 8 / bits;
  const int shift = 8 - bits * (x % per_byte + 1);
  uint8_t& byte = row[x / per_byte];
  byte = static_cast<uint8_t>((byte & ~(((1 << bits) - 1) << shift)) | (index << shift));
}

// Draws the frame stretched into `dest` of the canvas's bitmap by nearest
// neighbour (each target pixel samples the source pixel under its centre),
// reading only the source rows and columns that land inside `clip` and the
// bitmap, so nothing of the frame's own size is made.
void BlitFrame(TCanvas& canvas, const TRect& dest, const TRect& clip, const TFrameSource& source) {
  TBitmap& target = canvas.Bitmap();
  const int dw = dest.Width(), dh = dest.Height(), sw = source.width, sh = source.height;
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  const int left = std::max({dest.Left, clip.Left, 0}), right = std::min({dest.Right, clip.Right, target.Width()});
  const int top = std::max({dest.Top, clip.Top, 0}), bottom = std::min({dest.Bottom, clip.Bottom, target.Height()});
  if (left >= right || top >= bottom) return;
  std::vector<int> columns(static_cast<size_t>(right - left));
  for (int x = left; x < right; ++x)
    columns[static_cast<size_t>(x - left)] =
        dw == sw ? x - dest.Left : static_cast<int>((2 * int64_t(x - dest.Left) + 1) * sw / (2 * int64_t(dw)));
  const int bits = target.BitsPerPixel();
  uint8_t indices[256] = {};
  if (bits < 24)
    for (int i = 0; i < 256; ++i)
      indices[i] = static_cast<uint8_t>(
          target.NearestIndex(RGB(source.colors[i][2], source.colors[i][1], source.colors[i][0])));
  const int step = bits / 8;
  std::vector<uint8_t> scratch(static_cast<size_t>(sw));
  for (int y = top; y < bottom; ++y) {
    const int sy =
        dh == sh ? y - dest.Top : static_cast<int>((2 * int64_t(y - dest.Top) + 1) * sh / (2 * int64_t(dh)));
    const uint8_t* in = source.rows(sy, scratch.data());
    const uint8_t* holes = source.mask ? source.mask->ScanLine(sy) : nullptr;
    uint8_t* out = target.ScanLine(y);
    for (int x = left; x < right; ++x) {
      const int sx = columns[static_cast<size_t>(x - left)];
      if (in[sx] == source.transparent_index || (holes && (holes[sx >> 3] & (0x80 >> (sx & 7))))) continue;
      if (bits < 24) {
        PutIndex(out, x, bits, indices[in[sx]]);
        continue;
      }
      const uint8_t* c = source.colors[in[sx]];
      uint8_t* to = out + int64_t{x} * step;
      to[0] = c[0];
      to[1] = c[1];
      to[2] = c[2];
    }
  }
  target.Changed();
}

}  // namespace

void TGIFSubImage::Draw(TCanvas& canvas, const TRect& rect, bool tile, bool transparent) {
  if (Empty()) return;
  TFrameSource source;
  source.width = width_;
  source.height = height_;
  if (image_ && image_->DitherNeeded()) {
    // The dithered render, with its mask for the transparent pixels.
    const bool masked = transparent && transparent_ && HasMask();
    TBitmap* bitmap = Bitmap();
    if (!bitmap) return;
    source.rows = [bitmap](int y, uint8_t*) { return bitmap->ScanLine(y); };
    source.mask = masked ? mask_.get() : nullptr;
  } else {
    // Straight from the indices: no render of the frame is made.
    source.rows = [this](int y, uint8_t* scratch) { return ReadRow(y, scratch); };
    if (transparent && transparent_ && control_extension_) source.transparent_index = control_extension_->TransparentIndex();
  }
  const TPalette palette = Palette();
  for (size_t i = 0; i < palette.size() && i < 256; ++i) {
    source.colors[i][0] = palette[i].peBlue;
    source.colors[i][1] = palette[i].peGreen;
    source.colors[i][2] = palette[i].peRed;
  }
  if (!tile) {
    // A frame reaching past the logical screen is cut at the screen's edge.
    BlitFrame(canvas, FrameRect(rect), rect, source);
    return;
  }
  for (const TRect& cell : TileCells(rect))
    BlitFrame(canvas, cell, Rect(0, 0, canvas.Bitmap().Width(), canvas.Bitmap().Height()), source);
}

std::vector<TRect> TGIFSubImage::TileCells(const TRect& rect) const {
  // Cells of the frame's size, one per picture-size step, column by column.
  const int step_x = image_ ? std::max(1, image_->Width()) : std::max<int>(1, width_);
  const int step_y = image_ ? std::max(1, image_->Height()) : std::max<int>(1, height_);
  std::vector<TRect> cells;
  for (int x = rect.Left + left_; x < rect.Right; x += step_x)
    for (int y = rect.Top + top_; y < rect.Bottom; y += step_y) cells.push_back(Bounds(x, y, width_, height_));
  return cells;
}
