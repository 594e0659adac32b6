/*
 * Keeps a bitmap's pixels as rows in one buffer: palette indices for the 1-, 4- and 8-bit formats,
 * blue-green-red bytes for the others. StorePixel and LoadPixel encode and decode one pixel at the
 * current bit depth, and pixel access goes through them or through ScanLine. SetSize and
 * SetPixelFormat build a new buffer and carry the old pixels over, and changes to pixels, palette
 * or transparency end with Changed(). Sizes are checked before any member changes, so a refused
 * size leaves the bitmap as it was.
 */
#include "platform/graphics/bitmap.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/core/exceptions.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/palettes.h"

// Each side is compared on its own before the product, so a huge width or height is refused before
// the two are multiplied.
bool BitmapSizeAllowed(int64_t width, int64_t height, int bits) {
  if (width < 0 || height < 0) return false;
  if (width > kMaxBitmapBytes || height > kMaxBitmapBytes) return false;
  return BitmapRowBytes(width, bits) * height <= kMaxBitmapBytes;
}

int BitsOf(TPixelFormat format) {
  switch (format) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf32bit: return 32;
    default: return 24;
  }
}

namespace {

void CheckSize(int64_t width, int64_t height, int bits) {
  if (!BitmapSizeAllowed(width, height, bits))
    throw EOutOfResources("A bitmap of " + std::to_string(width) + " x " + std::to_string(height) +
                          " pixels cannot be made");
}

}  // namespace

TBitmap::TBitmap() = default;
TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int width, int height) {
  // An unchanged size keeps the pixels and fires no change.
  if (width == width_ && height == height_) return;
  const int bits = BitsPerPixel();
  CheckSize(width, height, bits);
  const int64_t row_bytes = BitmapRowBytes(width, bits);
  PixelBuffer pixels(static_cast<size_t>(row_bytes * height), PixelBuffer::kZeroed);
  // Fill with white, then keep the old pixels where the sizes overlap.
  if (pixels.size() == 0) {
    // no pixels to fill (a size of 0 in either direction)
  } else if (format_ == pf24bit || format_ == pf32bit || format_ == pfDevice) {
    std::memset(pixels.data(), 0xFF, pixels.size());
  } else if (bits == 8) {  // a row at a time: the bitmap may be huge
    // Indexed formats fill with the palette entry nearest white; only the first width bytes of
    // each row are set, and the rest stays zero.
    const int white = NearestIndex(clWhite);
    for (int y = 0; y < height; ++y) std::memset(&pixels[static_cast<size_t>(y * row_bytes)], white, static_cast<size_t>(width));
  } else if (width > 0) {
    const int white = NearestIndex(clWhite);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) StorePixel(&pixels[static_cast<size_t>(y * row_bytes)], x, white);
  }
  // Rows are read through ScanLine, which still addresses the old buffer and width, so width_,
  // height_ and pixels_ are replaced only after the copy.
  const int keep_w = std::min(width, width_), keep_h = std::min(height, height_);
  for (int y = 0; y < keep_h && keep_w > 0; ++y) {
    const uint8_t* from = ScanLine(y);
    uint8_t* to = &pixels[static_cast<size_t>(y * row_bytes)];
    // Whole bytes are copied, and the pixels of a last partial byte one by one. At 4 bits with
    // keep_w = 5, two bytes carry pixels 0 to 3 and the loop copies pixel 4; at 24 bits the loop
    // never runs.
    const int64_t whole_bytes = int64_t(keep_w) * bits / 8;
    std::memcpy(to, from, static_cast<size_t>(whole_bytes));
    for (int x = static_cast<int>(whole_bytes * 8 / bits); x < keep_w; ++x)
      StorePixel(to, x, NearestIndex(LoadPixel(from, x)));
  }
  width_ = width;
  height_ = height;
  pixels_ = std::move(pixels);
  Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat value) {
  if (value == format_) return;
  const int old_bits = BitsPerPixel(), new_bits = BitsOf(value);
  if (old_bits == new_bits && (new_bits == 24)) {
    format_ = value;  // pfDevice and pf24bit share their layout
    Changed();
    return;
  }
  // Checked before anything moves, so a refused format leaves the bitmap unchanged.
  CheckSize(width_, height_, new_bits);
  // The old pixels and palette move into a scratch bitmap, whose ScanLine and LoadPixel still
  // decode them by the old format.
  TBitmap old;
  old.width_ = width_;
  old.height_ = height_;
  old.format_ = format_;
  old.pixels_ = std::move(pixels_);
  old.palette_ = std::move(palette_);
  format_ = value;
  palette_ = StandardPalette(value);
  const int64_t row_bytes = BitmapRowBytes(width_, new_bits);
  pixels_ = PixelBuffer(static_cast<size_t>(row_bytes * height_), PixelBuffer::kZeroed);
  if (old_bits == 8 && new_bits == 24) {
    // Through the colour table a row at a time; an index beyond it reads
    // as black, as LoadPixel has it.
    std::vector<TRGBQuad> colours = old.palette_;
    // Padding the table to 256 entries lets every byte value index it; the added entries are zero,
    // which is the black LoadPixel gives.
    colours.resize(256);
    for (int y = 0; y < height_; ++y) {
      const uint8_t* from = old.ScanLine(y);
      uint8_t* to = &pixels_[static_cast<size_t>(y * row_bytes)];
      for (int x = 0; x < width_; ++x, to += 3) {
        const TRGBQuad& c = colours[from[x]];
        to[0] = c.rgbBlue;
        to[1] = c.rgbGreen;
        to[2] = c.rgbRed;
      }
    }
    Changed();
    return;
  }
  // Caches NearestIndex per colour, since each call scans the whole new palette.
  std::unordered_map<TColor, int> nearest;
  for (int y = 0; y < height_; ++y) {
    const uint8_t* from = old.ScanLine(y);
    uint8_t* to = &pixels_[static_cast<size_t>(y * row_bytes)];
    for (int x = 0; x < width_; ++x) {
      TColor c = old.LoadPixel(from, x);
      if (new_bits <= 8) {
        auto it = nearest.find(c);
        if (it == nearest.end()) it = nearest.emplace(c, NearestIndex(c)).first;
        c = it->second;
      }
      StorePixel(to, x, c);
    }
  }
  Changed();
}

bool TBitmap::Monochrome() const {
  // Only pf1bit with exactly black at index 0 and white at index 1 counts.
  return format_ == pf1bit && palette_.size() == 2 && ColorOf(palette_[0]) == clBlack &&
         ColorOf(palette_[1]) == clWhite;
}

uint8_t* TBitmap::ScanLine(int y) {
  return const_cast<uint8_t*>(static_cast<const TBitmap*>(this)->ScanLine(y));
}

const uint8_t* TBitmap::ScanLine(int y) const {
  if (y < 0 || y >= height_) throw EInvalidGraphic("Scan line index out of range");
  // y is widened to size_t before the multiplication so a large row offset cannot overflow int.
  return pixels_.data() + static_cast<size_t>(y) * BytesPerRow();
}

void TBitmap::SetPalette(const std::vector<TRGBQuad>& palette) {
  const int bits = BitsPerPixel();
  // Direct formats have no palette, so the call does nothing for them.
  if (bits > 8) return;
  palette_ = palette;
  // The table is cut to 2^bits entries, 16 for 4 bits, but a shorter one stays short, and indices
  // past its end read as black.
  palette_.resize(std::min<size_t>(palette_.size(), size_t(1) << bits));
  Changed();
}

// For indexed formats StorePixel takes an index, for the others a colour.
// Byte offsets are size_t: an 8-bit row may be 2^30 pixels wide, three
// bytes each once widened.
void TBitmap::StorePixel(uint8_t* row, int x, TColor color) const {
  const size_t i = static_cast<size_t>(x);
  switch (BitsPerPixel()) {
    case 1: {
      // The leftmost pixel is the high bit: x = 10 lands in byte 1 under the mask 0x80 >> 2 =
      // 0x20.
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (i & 7));
      row[i >> 3] = static_cast<uint8_t>(color & 1 ? row[i >> 3] | bit : row[i >> 3] & ~bit);
      break;
    }
    case 4: {
      uint8_t& b = row[i >> 1];
      // An even x takes the high nibble and an odd one the low: x = 5 is the low nibble of byte 2.
      b = i & 1 ? static_cast<uint8_t>((b & 0xF0) | (color & 0x0F))
                : static_cast<uint8_t>((b & 0x0F) | ((color & 0x0F) << 4));
      break;
    }
    case 8:
      row[i] = static_cast<uint8_t>(color);
      break;
    case 24:
      row[i * 3] = GetBValue(color);
      row[i * 3 + 1] = GetGValue(color);
      row[i * 3 + 2] = GetRValue(color);
      break;
    default:
      row[i * 4] = GetBValue(color);
      row[i * 4 + 1] = GetGValue(color);
      row[i * 4 + 2] = GetRValue(color);
      // The fourth byte of a 32-bit pixel is always written as zero.
      row[i * 4 + 3] = 0;
      break;
  }
}

TColor TBitmap::LoadPixel(const uint8_t* row, int x) const {
  const size_t i = static_cast<size_t>(x);
  size_t index;
  switch (BitsPerPixel()) {
    case 1: index = (row[i >> 3] >> (7 - (i & 7))) & 1; break;
    case 4: index = i & 1 ? row[i >> 1] & 0x0F : row[i >> 1] >> 4; break;
    case 8: index = row[i]; break;
    case 24: return RGB(row[i * 3 + 2], row[i * 3 + 1], row[i * 3]);
    default: return RGB(row[i * 4 + 2], row[i * 4 + 1], row[i * 4]);
  }
  // An index beyond the colour table reads as black, as the window system does.
  return index < palette_.size() ? ColorOf(palette_[index]) : clBlack;
}

TColor TBitmap::Pixel(int x, int y) const {
  // Outside the bitmap the answer is clNone, not an exception.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return clNone;
  return LoadPixel(ScanLine(y), x);
}

void TBitmap::SetPixel(int x, int y, TColor color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // Bits above the three colour bytes are dropped, and indexed formats store the nearest palette
  // entry.
  color &= 0xFFFFFF;
  StorePixel(ScanLine(y), x, BitsPerPixel() <= 8 ? NearestIndex(color) : color);
}

void TBitmap::ReadRowBGR(int y, uint8_t* out) const {
  const uint8_t* row = ScanLine(y);
  // A 24-bit row is already in this byte order and is copied as is; out must hold width_ * 3
  // bytes.
  if (BitsPerPixel() == 24) {
    std::memcpy(out, row, static_cast<size_t>(width_) * 3);
    return;
  }
  for (int x = 0; x < width_; ++x, out += 3) {
    const TColor c = LoadPixel(row, x);
    out[0] = GetBValue(c);
    out[1] = GetGValue(c);
    out[2] = GetRValue(c);
  }
}

void TBitmap::ReadColumnsBGR(int y, const std::vector<int>& columns, uint8_t* out) const {
  const uint8_t* row = ScanLine(y);
  const bool direct = BitsPerPixel() == 24;
  for (const int x : columns) {
    // Columns may repeat or come in any order; an out-of-range one throws after the earlier ones
    // have been written.
    if (x < 0 || x >= width_) throw EInvalidGraphic("Pixel index out of range");
    if (direct) {
      std::memcpy(out, row + static_cast<size_t>(x) * 3, 3);
      out += 3;
      continue;
    }
    const TColor c = LoadPixel(row, x);
    *out++ = GetBValue(c);
    *out++ = GetGValue(c);
    *out++ = GetRValue(c);
  }
}

int TBitmap::NearestIndex(TColor color) const {
  int best = 0;
  int best_distance = 1 << 30;
  // Uses the squared distance over the three channels. The first entry wins a tie, an empty
  // palette gives 0, and an exact match ends the search: white against {black, white} scores
  // 195075, then 0, giving index 1.
  for (size_t i = 0; i < palette_.size(); ++i) {
    const int dr = palette_[i].rgbRed - GetRValue(color);
    const int dg = palette_[i].rgbGreen - GetGValue(color);
    const int db = palette_[i].rgbBlue - GetBValue(color);
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < best_distance) {
      best_distance = distance;
      best = static_cast<int>(i);
      if (distance == 0) break;
    }
  }
  return best;
}

TCanvas& TBitmap::Canvas() {
  // Made on first use and kept from then on.
  if (!canvas_) canvas_ = std::make_unique<TCanvas>(*this);
  return *canvas_;
}

TColor TBitmap::TransparentColor() const {
  // Without a fixed colour, the bottom-left pixel is the transparent one.
  if (transparent_mode_ == tmFixed && transparent_color_ != clDefault) return transparent_color_;
  if (Empty()) return clDefault;
  return Pixel(0, height_ - 1);
}

void TBitmap::SetTransparentColor(TColor value) {
  transparent_color_ = value;
  // Setting clDefault returns to automatic mode.
  transparent_mode_ = value == clDefault ? tmAuto : tmFixed;
  Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode value) {
  if (value == tmAuto) transparent_color_ = clDefault;
  transparent_mode_ = value;
  Changed();
}

void TBitmap::Assign(const TGraphic& source) {
  const auto* other = dynamic_cast<const TBitmap*>(&source);
  if (!other) {
    TGraphic::Assign(source);
    return;
  }
  if (other == this) return;
  width_ = other->width_;
  height_ = other->height_;
  format_ = other->format_;
  pixels_ = other->pixels_;
  palette_ = other->palette_;
  transparent_color_ = other->transparent_color_;
  transparent_mode_ = other->transparent_mode_;
  TGraphic::SetTransparent(other->Transparent());
  Changed();
}

void TBitmap::Replace(int width, int height, TPixelFormat format, PixelBuffer pixels,
                      std::vector<TRGBQuad> palette) {
  const int bits = BitsOf(format);
  CheckSize(width, height, bits);
  const auto needed = static_cast<size_t>(BitmapRowBytes(width, bits) * height);
  // The buffer must match the size exactly; both checks throw before any member changes.
  if (pixels.size() != needed)
    throw EInvalidGraphic("The pixels of a bitmap of " + std::to_string(width) + " x " + std::to_string(height) +
                          " pixels take " + std::to_string(needed) + " bytes, not " +
                          std::to_string(pixels.size()));
  width_ = width;
  height_ = height;
  format_ = format;
  pixels_ = std::move(pixels);
  palette_ = std::move(palette);
  Changed();
}
