/*
 * Reads and writes the fixed 13-byte start of a GIF stream (signature, version, screen size,
 * packed flags, background index, aspect), the optional global colour table, and the one-byte
 * trailer. Saving asks the owning image which version its frames need, lets Prepare rebuild the
 * packed byte, then writes the fields little-endian and the table after them. Loading accepts the
 * signature in any letter case, also after a 4-byte prefix, checks the pixel count, and reads a
 * table only when the packed byte's top bit says one follows.
 */
#include "gif/gif_header.h"

#include <algorithm>

#include "gif/gif_exception.h"
#include "gif/gif_image.h"
#include "gif/gif_io.h"
#include "platform/core/ascii_text.h"

const char* GIFVersionString(int version) {
  static const char* const kVersions[2] = {"87a", "89a"};
  // Only codes 1 and 2 map to a string; SaveToStream reaches this only after rejecting 0 and
  // merging in the header's own need of 1 or 2.
  return kVersions[version - 1];
}

TGIFHeader::TGIFHeader(TGIFImage* image) : TGIFItem(image), color_map_(this) {}

void TGIFHeader::Reset() {
  color_map_.Reset();
  width_ = height_ = 0;
  packed_ = background_ = aspect_ = 0;
}

void TGIFHeader::Assign(const TPersistent* source) {
  if (auto* other = dynamic_cast<const TGIFHeader*>(source)) {
    color_map_.Assign(&other->color_map_);
    width_ = other->width_;
    height_ = other->height_;
    packed_ = other->packed_;
    background_ = other->background_;
    aspect_ = other->aspect_;
  } else if (auto* table = dynamic_cast<const TGIFColorMap*>(source)) {
    Reset();
    color_map_.Assign(table);
  } else {
    TGIFItem::Assign(source);
  }
}

// Version 2 when the global table is flagged sorted or an aspect ratio is set, else 1.
int TGIFHeader::RequiredVersion() const { return color_map_.Sorted() || aspect_ != 0 ? 2 : 1; }

void TGIFHeader::Prepare() {
  int resolution = ColorResolution();
  int frame_bits = 0;
  if (image_) {
    resolution = std::max(resolution, image_->MaxColorResolution());
    for (int i = 0; i < image_->Images().ItemCount(); ++i)
      frame_bits = std::max(frame_bits, image_->Images().SubImage(i)->BitsPerPixel());
  }
  // The low three bits encode a table of 2^(n+1) entries, so 8 index bits give 7 and 256 entries;
  // without a global table the widest frame sets it.
  int size_code = color_map_.Count() > 0 ? color_map_.IndexBits() - 1 : frame_bits - 1;
  packed_ = 0;
  if (color_map_.Count() > 0) packed_ |= 0x80;
  if (color_map_.Count() > 0 && color_map_.Sorted()) packed_ |= 0x08;
  // Bits 4 to 6 take the resolution, which is at least the header's own and raised by any frame's.
  packed_ |= static_cast<uint8_t>((resolution & 7) << 4);
  packed_ |= static_cast<uint8_t>(size_code & 7);
}

void TGIFHeader::SaveToStream(TStream& stream) {
  // A file without an image is no GIF that readers accept.
  if (image_ && !image_->HasImageFrame()) throw GIFException(sImageIsEmpty);
  // The highest version that any frame or the header itself needs.
  int version = image_ ? image_->RequiredVersion() : RequiredVersion();
  // Zero is rejected before the header's own need is merged in, so a frame list that reports no
  // version stops the save.
  if (version == 0) throw GIFException(sUnsupportedVersion);
  version = std::max(version, RequiredVersion());
  // Runs after the version check and before packing, so the written flags match the table that
  // follows.
  Prepare();
  uint8_t bytes[13] = {'G', 'I', 'F'};
  std::copy_n(GIFVersionString(version), 3, bytes + 3);
  // Little-endian: a width of 300 is written as 0x2C, 0x01.
  bytes[6] = static_cast<uint8_t>(width_);
  bytes[7] = static_cast<uint8_t>(width_ >> 8);
  bytes[8] = static_cast<uint8_t>(height_);
  bytes[9] = static_cast<uint8_t>(height_ >> 8);
  bytes[10] = packed_;
  bytes[11] = background_;
  bytes[12] = aspect_;
  stream.WriteBuffer(bytes, sizeof bytes);
  if (packed_ & 0x80) color_map_.SaveToStream(stream);
}

void TGIFHeader::LoadFromStream(TStream& stream) {
  auto is_gif = [](const uint8_t* b) {
    return AsciiLower(static_cast<char>(b[0])) == 'g' && AsciiLower(static_cast<char>(b[1])) == 'i' &&
           AsciiLower(static_cast<char>(b[2])) == 'f';
  };
  int64_t start = stream.Position();
  uint8_t sig[6];
  ReadExact(stream, sig, 6);
  if (!is_gif(sig)) {
    // Some files carry a 4-byte prefix before the signature.
    stream.SetPosition(start + 4);
    ReadExact(stream, sig, 6);
    if (!is_gif(sig)) throw GIFException(sInvalidSignature);
  }
  uint8_t d[7];
  ReadExact(stream, d, 7);
  width_ = static_cast<uint16_t>(d[0] | d[1] << 8);
  height_ = static_cast<uint16_t>(d[2] | d[3] << 8);
  packed_ = d[4];
  background_ = d[5];
  aspect_ = d[6];
  // Widened first: 65535 × 65535 would overflow a 32-bit int.
  if (int64_t{width_} * height_ > GIFMaximumPixels()) throw GIFException(sInvalidImageDimensions);
  if (packed_ & 0x80) {
    // Flag bits 7 give 2 << 7 = 256 entries, bits 0 give 2.
    color_map_.LoadFromStream(stream, 2 << (packed_ & 7));
  } else {
    color_map_.Reset();
  }
}

void TGIFTrailer::SaveToStream(TStream& stream) { WriteByte(stream, ';'); }

void TGIFTrailer::LoadFromStream(TStream& stream) {
  auto b = ReadByteOrEnd(stream);
  // An empty result means the stream ended, which passes silently; any other byte than ';' only
  // raises a severity-1 warning.
  if (b && *b != ';') ReportWarning(1, GIFString(sInvalidTrailer));
}
