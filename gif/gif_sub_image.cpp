/*
 * Holds one GIF frame (descriptor, local colour table, extensions and one index byte per pixel)
 * and moves it between stream, bitmaps and other pictures. Load reads the extensions, then the
 * descriptor and table, then decodes or skips the LZW data and clips to the screen. SaveToStream
 * writes the same parts in that order after Prepare sets the packed flags. Every picture import
 * ends in ImportBitmap, which fills the pixels by one of three paths and may add a transparent
 * entry through ImportTransparency. The rendered bitmap and mask are caches, freed when the
 * bounds, palette or pixels change.
 */
#include "gif/gif_sub_image.h"

#include <algorithm>
#include <cstring>

#include "gif/colour_reduction.h"
#include "gif/gif_encoder.h"
#include "gif/gif_exception.h"
#include "gif/gif_image.h"
#include "gif/gif_io.h"
#include "gif/gif_progress.h"
#include "gif/lzw_decoder.h"
#include "platform/core/convert.h"
#include "platform/core/exceptions.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/metafile.h"
#include "platform/graphics/picture.h"

TGIFSubImage::TGIFSubImage(TGIFImage* image) : TGIFItem(image), color_map_(this), extensions_(this) {}

TGIFSubImage::~TGIFSubImage() {
  // Taken out of the picture's frame list before its contents go.
  if (image_) image_->Images().DetachItem(this);
  Clear();
}

void TGIFSubImage::Clear() {
  extensions_.ClearItems();
  color_map_.Reset();
  pixels_.Reset(0, 0);
  height_ = 0;
  width_ = 0;
  transparent_ = false;
  control_extension_ = nullptr;
  FreeBitmap();
  FreeMask();
}

void TGIFSubImage::PaletteChanged() {
  palette_.clear();
  FreeBitmap();
}

TGIFColorMap& TGIFSubImage::ActiveColorMap() {
  if (color_map_.Count() > 0) return color_map_;
  if (image_ && image_->Header().ColorMap().Count() > 0) return image_->Header().ColorMap();
  return color_map_;
}

int TGIFSubImage::RequiredVersion() const {
  // A sorted table or any extension needs the later format version 2; otherwise version 1 is
  // enough.
  return color_map_.Sorted() || extensions_.ItemCount() > 0 ? 2 : 1;
}

void TGIFSubImage::NewPixels() {
  // Counted in 64 bits because 65535 x 65535 overflows int; the cap throws before anything is
  // allocated.
  const int64_t count = int64_t{width_} * height_;
  if (count > GIFMaximumPixels()) throw GIFException(sInvalidImageDimensions);
  pixels_.Reset(width_, height_);
}

void TGIFSubImage::ClipToScreen() {
  if (!image_) return;
  // Only what lies on the screen is ever shown; an empty screen cuts nothing.
  const int screen_width = image_->Header().Width(), screen_height = image_->Header().Height();
  // For example, left 90 with width 20 on a 100-wide screen reaches 110, which is beyond.
  const bool beyond = (screen_width > 0 && left_ + width_ > screen_width) ||
                      (screen_height > 0 && top_ + height_ > screen_height);
  if (!beyond) return;
  // A fault of the file, whatever is cut: what lies beyond is never shown.
  ReportWarning(1, GIFString(sScreenSizeExceeded));
  // Clamped to at least 1: left 120 on a 100-wide screen gives -20, so 1 pixel is kept; left 90
  // with width 20 gives 10.
  const int width = screen_width > 0 ? std::clamp(screen_width - left_, 1, int{width_}) : width_;
  const int height = screen_height > 0 ? std::clamp(screen_height - top_, 1, int{height_}) : height_;
  // The warning stays even when clamping leaves the size as it was, such as a one-pixel frame.
  if (width == width_ && height == height_) return;
  width_ = static_cast<uint16_t>(width);
  height_ = static_cast<uint16_t>(height);
  pixels_.Clip(width, height);
}

uint8_t* TGIFSubImage::Row(int y) {
  // Checked before any pixels are made, so a bad row never allocates.
  if (y < 0 || y >= height_) throw GIFException(sInvalidPixelCoordinates);
  // Pixels are made on first access; a zero width or height still gives none, which then throws.
  if (pixels_.Count() == 0) NewPixels();
  if (pixels_.Count() == 0) throw GIFException(sImageIsEmpty);
  return Data() + int64_t{y} * width_;
}

void TGIFSubImage::SetBounds(uint16_t left, uint16_t top, uint16_t width, uint16_t height) {
  // Compared before the fields change: only a new size frees the caches and replaces the pixels
  // with zeros, while a move keeps them.
  bool resized = width != width_ || height != height_;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  if (resized) {
    FreeBitmap();
    FreeMask();
    NewPixels();
  }
  if (!image_) return;
  TGIFHeader& header = image_->Header();
  bool warned = false;
  // The sums are int, so 65535 + 65535 does not wrap, and the screen grows to at most 65535.
  if (header.Width() < left + width) {
    // A screen of size 0 grows silently; only one that is set but too small is a fault of the
    // file.
    if (header.Width() >= 1) {
      image_->ReportWarning(this, 1, GIFString(sBadWidth));
      warned = true;
    }
    header.SetWidth(static_cast<uint16_t>(std::min(left + width, 65535)));
  }
  if (header.Height() < top + height) {
    if (header.Height() >= 1) {
      image_->ReportWarning(this, 1, GIFString(sBadHeight));
      warned = true;
    }
    header.SetHeight(static_cast<uint16_t>(std::min(top + height, 65535)));
  }
  if (warned) image_->ReportWarning(this, 1, GIFString(sScreenSizeExceeded));
}

void TGIFSubImage::Prepare() {
  // With a table, the packed byte sets 0x80, keeps interlace 0x40, sets sort 0x20 and stores
  // BitsPerPixel() minus one as n for 2 << n entries, so 16 entries give n = 3.
  if (color_map_.Count() == 0) {
    // Without a table, the table, sort and size bits are cleared; interlace 0x40 and bits 0x18
    // stay.
    packed_ &= 0x58;
  } else {
    // The interlace flag stays: the encoder writes the rows in its order.
    packed_ = static_cast<uint8_t>(0x80 | (packed_ & 0x40) | (color_map_.Sorted() ? 0x20 : 0) | (ColorResolution() & 7));
  }
}

void TGIFSubImage::SaveToStream(TStream& stream) {
  // Extensions are written even for an empty frame, which then writes no descriptor.
  extensions_.SaveToStream(stream);
  if (Empty()) return;
  Prepare();
  // The 16-bit fields are little-endian after the ',' separator: left 300 is written as 0x2C,
  // 0x01.
  uint8_t d[10] = {',',
                   static_cast<uint8_t>(left_), static_cast<uint8_t>(left_ >> 8),
                   static_cast<uint8_t>(top_), static_cast<uint8_t>(top_ >> 8),
                   static_cast<uint8_t>(width_), static_cast<uint8_t>(width_ >> 8),
                   static_cast<uint8_t>(height_), static_cast<uint8_t>(height_ >> 8),
                   packed_};
  stream.WriteBuffer(d, sizeof d);
  color_map_.SaveToStream(stream);
  EncodeFrameData(*this, stream);
}

void TGIFSubImage::LoadFromStream(TStream& stream) { Load(stream, true); }

void TGIFSubImage::SkipFromStream(TStream& stream) { Load(stream, false); }

void TGIFSubImage::Load(TStream& stream, bool decode) {
  Clear();
  extensions_.LoadFromStream(stream);
  // Peeked and then stepped back, so the ten bytes read below start at ','. An end of stream
  // leaves a frame of extensions only.
  auto next = ReadByteOrEnd(stream);
  if (!next) return;
  stream.Seek(-1, SeekOrigin::Current);
  // Only "," starts a descriptor; anything else is left to the frame list.
  if (*next != ',') return;

  uint8_t d[10];
  ReadExact(stream, d, sizeof d);
  left_ = static_cast<uint16_t>(d[1] | d[2] << 8);
  top_ = static_cast<uint16_t>(d[3] | d[4] << 8);
  width_ = static_cast<uint16_t>(d[5] | d[6] << 8);
  height_ = static_cast<uint16_t>(d[7] | d[8] << 8);
  packed_ = d[9];
  // A size of 0 takes the screen's size when there is a picture; without one it stays 0 and no
  // pixels follow.
  if (width_ == 0 || height_ == 0) {
    if (image_) {
      width_ = image_->Header().Width();
      height_ = image_->Header().Height();
    }
    ReportWarning(1, GIFString(sScreenSizeExceeded));
  }
  // Summed in int, so the check itself cannot wrap.
  if (left_ + width_ > 65535 || top_ + height_ > 65535) throw GIFException(sInvalidImageDimensions);
  // Every frame may reach the pixel cap, but together they stay within four
  // times it, so a small file cannot claim unbounded memory.
  int64_t total = int64_t{width_} * height_;
  if (image_) total += image_->Images().LoadedPixels();
  if (total > 4 * GIFMaximumPixels()) throw GIFException(sInvalidImageDimensions);
  // n = 7 gives 2 << 7 = 256 entries.
  if (packed_ & 0x80) color_map_.LoadFromStream(stream, 2 << (packed_ & 7));
  if (!decode) {
    // The code-size byte is read first; when the stream has ended there, nothing is skipped.
    if (ReadByteOrEnd(stream)) SkipSubBlocks(stream);  // the code size, then the data
    return;
  }
  DecodeFrameData(*this, stream);
  // Clipped only after decoding, because the data is laid out for the stored width.
  ClipToScreen();
}

// ---- copies ----

void TGIFSubImage::Assign(const TPersistent* source) {
  // Without this check, Clear would empty the source before it is copied.
  if (source == this) return;
  if (!source) {
    Clear();
    return;
  }
  if (const auto* frame = dynamic_cast<const TGIFSubImage*>(source)) {
    Clear();
    // An empty source leaves this frame cleared, its extensions included.
    if (frame->Empty()) return;
    left_ = frame->left_;
    top_ = frame->top_;
    width_ = frame->width_;
    height_ = frame->height_;
    packed_ = frame->packed_;
    pixels_ = frame->pixels_;  // shared until one of them changes
    color_map_.Assign(&frame->color_map_);
    // Extensions are copied through their stream form, which every kind has.
    TMemoryStream stream;
    // Each extension is written into one shared stream, which is then read back as a whole list.
    for (int i = 0; i < frame->extensions_.ItemCount(); ++i) frame->extensions_.ItemAt(i)->SaveToStream(stream);
    stream.SetPosition(0);
    extensions_.LoadFromStream(stream);
    transparent_ = frame->transparent_;
    // A render is copied only when the source frame had one.
    if (frame->bitmap_) {
      bitmap_ = std::make_unique<TBitmap>();
      bitmap_->Assign(*frame->bitmap_);
    }
    return;
  }
  TGIFItem::Assign(source);
}

void TGIFSubImage::AssignFrom(const TGraphic& source) {
  if (const auto* bitmap = dynamic_cast<const TBitmap*>(&source)) {
    ImportBitmap(*bitmap);
    return;
  }
  if (const auto* frame = dynamic_cast<const TGIFImage*>(&source)) {
    if (frame->Empty()) {
      Clear();
      return;
    }
    // A whole picture gives its first frame.
    Assign(frame->Images().SubImage(0));
    return;
  }
  // Cleared first, so an empty picture leaves an empty frame.
  Clear();
  if (source.Empty()) return;
  // Any other picture goes through a bitmap: copied when the picture knows
  // how, drawn otherwise.
  TBitmap bitmap;
  // Draw is not const, so the source is cast to call it.
  auto& graphic = const_cast<TGraphic&>(source);
  auto draw_on = [&](TBitmap& target, TColor background) {
    // Emptied before the format change, so the change has no old pixels to convert.
    target.SetSize(0, 0);
    target.SetPixelFormat(pf24bit);
    target.SetSize(graphic.Width(), graphic.Height());
    target.Canvas().Brush().SetColor(background);
    target.Canvas().FillRect(Rect(0, 0, graphic.Width(), graphic.Height()));
    graphic.Draw(target.Canvas(), Rect(0, 0, graphic.Width(), graphic.Height()));
  };
  // Metafiles are always drawn and never assigned, since the second drawing below finds their
  // transparency.
  const bool metafile = dynamic_cast<const TMetafile*>(&source) != nullptr;
  if (metafile) {
    draw_on(bitmap, clWhite);
  } else {
    try {
      bitmap.Assign(source);
    } catch (const EConvertError&) {
      draw_on(bitmap, clWhite);
    }
  }
  ImportBitmap(bitmap);
  if (!metafile) return;
  // A metafile is transparent where it draws nothing: drawn over white and
  // over black, those pixels differ.
  TBitmap black;
  draw_on(black, clBlack);
  // Three bytes per pixel, in the BGR order that ReadRowBGR gives.
  std::vector<uint8_t> a(static_cast<size_t>(width_) * 3), b(a.size());
  ImportTransparency([&](int y, uint8_t* transparent) {
    bitmap.ReadRowBGR(y, a.data());
    black.ReadRowBGR(y, b.data());
    // A pixel the metafile draws is the same on both grounds; one it leaves blank is white on one
    // and black on the other.
    for (int x = 0; x < width_; ++x) transparent[x] = std::memcmp(&a[3 * x], &b[3 * x], 3) != 0;
  });
}

void TGIFSubImage::ImportBitmap(const TBitmap& source) {
  Clear();
  // Clearing first also sets the size to 0, so SetBounds below always counts as a resize and makes
  // new zeroed pixels.
  if (source.Empty()) return;
  // A GIF holds at most 65535 pixels a side.
  if (source.Width() > 65535 || source.Height() > 65535) throw GIFException(sInvalidImageDimensions);
  SetBounds(left_, top_, static_cast<uint16_t>(source.Width()), static_cast<uint16_t>(source.Height()));
  // If anything below throws, the step ends at 0 without a redraw; Done ends it at 100.
  TGIFProgress progress(image_, sProgressConverting, TProgressRedraw::prNo);
  // The indices go straight into the frame's pixels: no render of the
  // frame's size is kept beside them.
  const int bits = source.BitsPerPixel();
  const TGIFReductionMethod method = image_ ? image_->ReductionMethod() : rdWebCube;
  // Indexed bitmaps keep their own table and indices; true colour is kept exactly under rdKeep,
  // and quantised otherwise.
  if (bits == 1 || bits == 4 || bits == 8) {
    ImportIndices(source);
  } else if (method == rdKeep) {
    ImportTrueColour(source);
  } else {
    // A 24-bit bitmap is read where it is; any other is converted in a copy.
    TBitmap copy;
    if (source.PixelFormat() != pf24bit) copy.Assign(source);
    TBitmap& work = source.PixelFormat() == pf24bit ? const_cast<TBitmap&>(source) : copy;
    uint8_t* pixels = nullptr;
    // The first callback takes the chosen palette; the second gives each row's place inside the
    // frame's pixels.
    const bool reduced = QuantizeRows(
        work, method, image_ ? image_->DitherKind() : dkNearest, {}, image_ ? image_->ReductionDepth() : 8,
        [&](const TPalette& chosen) {
          // A full table of 256, as the reduced bitmap's colour table holds.
          std::vector<uint8_t> quads(4 * 256);
          // The quads are blue, green, red and reserved; entries past the chosen colours stay 0.
          for (size_t i = 0; i < chosen.size() && i < 256; ++i) {
            quads[4 * i] = chosen[i].peBlue;
            quads[4 * i + 1] = chosen[i].peGreen;
            quads[4 * i + 2] = chosen[i].peRed;
          }
          color_map_.TakeRGBQuads(quads.data(), 256);
          // The row callback writes through this pointer, so it must be set before the first row
          // is asked for.
          pixels = Data();
        },
        [&](int row) { return pixels + int64_t{row} * width_; });
    // False means the reduction could not handle the bitmap.
    if (!reduced) throw GIFException(sUnsupportedPixelFormat);
  }
  if (source.Transparent()) {
    // The bitmap's transparent colour marks the transparent pixels.
    const TColor key = source.TransparentColor() & 0xFFFFFF;
    std::vector<uint8_t> row(static_cast<size_t>(width_) * 3);
    ImportTransparency([&](int y, uint8_t* transparent) {
      source.ReadRowBGR(y, row.data());
      // RGB takes red first, and the row is BGR, so the bytes are read as 2, 1, 0.
      for (int x = 0; x < width_; ++x) transparent[x] = RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]) == key;
    });
  }
  progress.Done(TProgressRedraw::prIfPaletteModified);
}

void TGIFSubImage::ImportIndices(const TBitmap& source) {
  // The bitmap's colour table becomes the local table.
  std::vector<uint8_t> quads;
  // Each quad becomes four table bytes, with 0 in the reserved byte.
  for (const TRGBQuad& q : source.Palette()) quads.insert(quads.end(), {q.rgbBlue, q.rgbGreen, q.rgbRed, 0});
  color_map_.TakeRGBQuads(quads.data(), static_cast<int>(source.Palette().size()));
  const int bits = source.BitsPerPixel();
  // For 4 bits there are 2 pixels per byte and the mask is 15; x = 0 uses shift 4 (the high
  // nibble) and x = 1 uses shift 0. For 1 bit, x = 0 uses shift 7.
  const int per_byte = 8 / bits;
  const int mask = (1 << bits) - 1;
  uint8_t* pixels = Data();
  for (int y = 0; y < height_; ++y) {
    const uint8_t* in = source.ScanLine(y);
    uint8_t* out = pixels + int64_t{y} * width_;
    if (bits == 8) {
      std::memcpy(out, in, width_);
      continue;
    }
    for (int x = 0; x < width_; ++x) {
      const int shift = 8 - bits * (x % per_byte + 1);
      out[x] = static_cast<uint8_t>((in[x / per_byte] >> shift) & mask);
    }
  }
}

void TGIFSubImage::ImportTrueColour(const TBitmap& source) {
  // Every colour gets a table entry (at most 256); a ring of the last eight
  // colours spares most table searches.
  struct Recent {
    TColor color = clNone;
    int index = -1;
  };
  Recent ring[8];
  int last = 0;
  std::vector<uint8_t> row(static_cast<size_t>(width_) * 3);
  uint8_t* pixels = Data();
  for (int y = 0; y < height_; ++y) {
    source.ReadRowBGR(y, row.data());
    uint8_t* out = pixels + int64_t{y} * width_;
    for (int x = 0; x < width_; ++x) {
      const TColor c = RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
      int index = -1;
      // Walks backwards from the newest slot, since (slot + 7) % 8 is slot - 1; it stops early at
      // the first unused slot.
      for (int i = 0, slot = last; i < 8 && ring[slot].index >= 0; ++i, slot = (slot + 7) % 8) {
        if (ring[slot].color == c) {
          index = ring[slot].index;
          last = slot;
          break;
        }
      }
      // A colour missing from the ring is looked up in the table, then appended if it is new, and
      // either way becomes the ring's newest entry.
      if (index < 0) {
        index = color_map_.FindColor(static_cast<uint32_t>(c));
        if (index < 0) index = color_map_.Append(static_cast<uint32_t>(c));
        last = (last + 1) % 8;
        ring[last] = {c, index};
      }
      out[x] = static_cast<uint8_t>(index);
    }
  }
}

void TGIFSubImage::ImportTransparency(const TTransparentRows& rows) {
  // Sorted before the entry is appended, so the sort cannot move that entry.
  color_map_.SortMap();
  // With no table, or a full one, the frame stays opaque.
  if (color_map_.Count() == 0 || color_map_.Count() >= TGIFColorMap::kMaxColors) return;
  // The new entry is black (0), and its index goes into every marked pixel.
  const int index = color_map_.Append(0);
  bool any = false;
  uint8_t* p = Data();
  std::vector<uint8_t> transparent(width_);
  for (int y = 0; y < height_; ++y) {
    rows(y, transparent.data());
    uint8_t* out = p + int64_t{y} * width_;
    for (int x = 0; x < width_; ++x) {
      if (!transparent[static_cast<size_t>(x)]) continue;
      out[x] = static_cast<uint8_t>(index);
      any = true;
    }
  }
  // When no pixel is marked, the entry is removed again and no control extension is added.
  if (!any) {
    color_map_.RemoveAt(index);
    return;
  }
  // The extension carries the transparency into a save; the render and mask are freed so they pick
  // it up.
  auto control = std::make_unique<TGIFGraphicControlExtension>(this);
  control->SetTransparentIndex(index);
  control->SetHasTransparency(true);
  extensions_.AddItem(std::move(control));
  FreeBitmap();
  FreeMask();
}
