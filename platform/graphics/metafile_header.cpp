/*
 * Reads a metafile's kind from its first bytes, runs the matching structural checks, and derives
 * the size in pixels at 96 per inch. A placeable header's box is in its own units per inch and an
 * enhanced frame is in hundredths of a millimetre; both go through hundredths of a millimetre to
 * pixels, and each size read here is checked by CheckMetafileSize.
 */
#include "platform/graphics/metafile_header.h"

#include "platform/core/convert.h"
#include "platform/core/exceptions.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/jpeg_codec.h"
#include "platform/graphics/metafile_checks.h"

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr int kScreenPixelsPerInch = 96;
constexpr int kHundredthMmPerInch = 2540;

[[noreturn]] void Bad(const std::string& why) { throw EInvalidGraphic("Invalid metafile: " + why); }

int S16(const std::string& d, size_t at) { return static_cast<int16_t>(MetafileU16(d, at)); }
int S32(const std::string& d, size_t at) { return static_cast<int32_t>(MetafileU32(d, at)); }

// Pixels of a length in hundredths of a millimetre, rounded as MulDiv
// rounds; in 64 bits, since a frame may span the whole 32-bit range.
int64_t PixelsOf(int64_t hundredth_mm) {
  const int64_t scaled = hundredth_mm * kScreenPixelsPerInch;
  const int64_t half = kHundredthMmPerInch / 2;
  // Halves round away from zero: 13 gives 1248 + 1270 = 2518, below 2540, so 0 pixels; 14 gives
  // 2614, so 1; negatives mirror this.
  return scaled >= 0 ? (scaled + half) / kHundredthMmPerInch : -((-scaled + half) / kHundredthMmPerInch);
}

}  // namespace

TMetafileHeader ReadMetafileHeader(const std::string& data) {
  if (data.size() < 18) Bad("the file is too short");
  TMetafileHeader header;
  if (MetafileU32(data, 0) == kPlaceableKey) {
    // The Windows metafile header follows the 22-byte placeable one.
    CheckWmf(data, 22);
    const int inch = static_cast<int>(MetafileU16(data, 14));
    // MulDiv divides by it below.
    if (inch == 0) Bad("the header gives no units per inch");
    header.sized = true;
    // A box from 0 to 1440 at 1440 per inch is 2540 hundredths of a millimetre, so 96 pixels.
    header.width = PixelsOf(MulDiv(S16(data, 10) - S16(data, 6), kHundredthMmPerInch, inch));
    header.height = PixelsOf(MulDiv(S16(data, 12) - S16(data, 8), kHundredthMmPerInch, inch));
  } else if (MetafileU32(data, 0) == 1 && data.size() >= 88 && MetafileU32(data, 40) == kEmfSignature) {
    CheckEmf(data);
    header.enhanced = header.sized = true;
    header.width = PixelsOf(int64_t(S32(data, 32)) - S32(data, 24));
    header.height = PixelsOf(int64_t(S32(data, 36)) - S32(data, 28));
  } else if ((MetafileU16(data, 0) == 1 || MetafileU16(data, 0) == 2) && MetafileU16(data, 2) == 9) {
    CheckWmf(data, 0);
  } else {
    Bad("neither a Windows nor an enhanced metafile");
  }
  if (header.sized) CheckMetafileSize(header.width, header.height);
  return header;
}

void CheckMetafileSize(int64_t width, int64_t height) {
  if (width < 1 || height < 1) Bad("the picture is smaller than one pixel");
  if (!BitmapSizeAllowed(width, height, 24) || width > kMaxJpegSide || height > kMaxJpegSide)
    Bad("the picture is too large (" + std::to_string(width) + " x " + std::to_string(height) + ")");
}
