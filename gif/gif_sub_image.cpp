#include "gif/gif_sub_image.h"

#include <cstring>

#include "gif/gif_encoder.h"
#include "gif/gif_exception.h"
#include "gif/gif_image.h"
#include "gif/gif_io.h"
#include "gif/lzw_decoder.h"

TGIFSubImage::TGIFSubImage(TGIFImage* image) : TGIFItem(image), color_map_(this), extensions_(this) {}

TGIFSubImage::~TGIFSubImage() {
  if (image_) image_->Images().DetachItem(this);
  Clear();
}

void TGIFSubImage::Clear() {
  extensions_.ClearItems();
  color_map_.Reset();
  pixels_.reset();
  pixel_count_ = 0;
  unreached_from_ = -1;
  height_ = 0;
  width_ = 0;
  transparent_ = false;
  control_extension_ = nullptr;
}

TGIFColorMap& TGIFSubImage::ActiveColorMap() {
  if (color_map_.Count() > 0) return color_map_;
  if (image_ && image_->Header().ColorMap().Count() > 0) return image_->Header().ColorMap();
  return color_map_;
}

int TGIFSubImage::RequiredVersion() const {
  return color_map_.Sorted() || extensions_.ItemCount() > 0 ? 2 : 1;
}

void TGIFSubImage::NewPixels() {
  pixels_.reset();
  pixel_count_ = 0;
  unreached_from_ = -1;
  int64_t count = int64_t{width_} * height_;
  if (count == 0) return;
  if (count > GIFMaximumPixels()) throw GIFException(sInvalidImageDimensions);
  // calloc leaves untouched pages unmapped, so a big frame with little data
  // costs what it holds.
  uint8_t* p = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(count), 1));
  if (!p) throw GIFException(sDIBAllocFailed);
  pixels_.reset(p);
  pixel_count_ = count;
}

void TGIFSubImage::SetUnreachedFill(uint8_t fill, int64_t reached) {
  unreached_fill_ = fill;
  unreached_from_ = fill != 0 && pixels_ && reached < pixel_count_ ? reached : -1;
  unreached_interlaced_ = Interlaced();
}

void TGIFSubImage::WriteUnreachedFill() {
  if (unreached_from_ < 0) return;
  const int64_t from = unreached_from_;
  unreached_from_ = -1;
  uint8_t* p = pixels_.get();
  if (!unreached_interlaced_) {
    std::memset(p + from, unreached_fill_, static_cast<size_t>(pixel_count_ - from));
    return;
  }
  const int64_t width = width_;
  for (int n = static_cast<int>(from / width); n < height_; ++n) {
    int64_t skip = n == from / width ? from % width : 0;
    std::memset(p + InterlacedRow(n, height_) * width + skip, unreached_fill_, static_cast<size_t>(width - skip));
  }
}

uint8_t* TGIFSubImage::Row(int y) {
  if (y < 0 || y >= height_) throw GIFException(sInvalidPixelCoordinates);
  if (!pixels_) {
    NewPixels();
    if (!pixels_) throw GIFException(sImageIsEmpty);
  }
  return Data() + int64_t{y} * width_;
}

void TGIFSubImage::SetBounds(uint16_t left, uint16_t top, uint16_t width, uint16_t height) {
  bool resized = width != width_ || height != height_;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  if (resized) NewPixels();
  if (!image_) return;
  TGIFHeader& header = image_->Header();
  bool warned = false;
  if (header.Width() < left + width) {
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
  if (color_map_.Count() == 0) {
    packed_ &= 0x58;
  } else {
    packed_ = static_cast<uint8_t>(0x80 | (color_map_.Sorted() ? 0x20 : 0) | (ColorResolution() & 7));
  }
}

void TGIFSubImage::SaveToStream(TStream& stream) {
  extensions_.SaveToStream(stream);
  if (Empty()) return;
  Prepare();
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

void TGIFSubImage::LoadFromStream(TStream& stream) {
  Clear();
  extensions_.LoadFromStream(stream);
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
  if (width_ == 0 || height_ == 0) {
    if (image_) {
      width_ = image_->Header().Width();
      height_ = image_->Header().Height();
    }
    ReportWarning(1, GIFString(sScreenSizeExceeded));
  }
  if (left_ + width_ > 65535 || top_ + height_ > 65535) throw GIFException(sInvalidImageDimensions);
  // Every frame may reach the pixel cap, but together they stay within four
  // times it, so a small file cannot claim unbounded memory.
  int64_t total = int64_t{width_} * height_;
  if (image_) total += image_->Images().LoadedPixels();
  if (total > 4 * GIFMaximumPixels()) throw GIFException(sInvalidImageDimensions);
  if (packed_ & 0x80) color_map_.LoadFromStream(stream, 2 << (packed_ & 7));
  DecodeFrameData(*this, stream);
}
