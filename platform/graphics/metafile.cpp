#include "platform/graphics/metafile.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

#include "platform/core/convert.h"
#include "platform/core/exceptions.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/metafile_svg.h"
#include "platform/graphics/qt_painting.h"

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr int kScreenPixelsPerInch = 96;
constexpr int kHundredthMmPerInch = 2540;

[[noreturn]] void Bad(const char* why) { throw EInvalidGraphic(std::string("Invalid metafile: ") + why); }

uint32_t U16(const std::string& d, size_t at) {
  return static_cast<uint8_t>(d[at]) | static_cast<uint8_t>(d[at + 1]) << 8;
}
uint32_t U32(const std::string& d, size_t at) { return U16(d, at) | U16(d, at + 2) << 16; }
int S16(const std::string& d, size_t at) { return static_cast<int16_t>(U16(d, at)); }
int S32(const std::string& d, size_t at) { return static_cast<int32_t>(U32(d, at)); }

// Pixels of a length in hundredths of a millimetre, rounded as MulDiv
// rounds; in 64 bits, since a frame may span the whole 32-bit range.
int64_t PixelsOf(int64_t hundredth_mm) {
  const int64_t scaled = hundredth_mm * kScreenPixelsPerInch;
  const int64_t half = kHundredthMmPerInch / 2;
  return scaled >= 0 ? (scaled + half) / kHundredthMmPerInch : -((-scaled + half) / kHundredthMmPerInch);
}

// Every offset and length of an enhanced metafile's header must lie inside
// the header record, and the header inside the file, before the renderer
// sees the bytes. A description of no stated length at a nonzero offset is
// read up to its terminator, so that terminator must lie inside the record
// too.
void CheckEmfHeader(const std::string& d) {
  const uint32_t header_size = U32(d, 4);
  if (header_size < 88 || header_size > d.size()) Bad("the header is truncated");
  if (U32(d, 48) > d.size()) Bad("the file is truncated");
  auto inside = [&](uint64_t offset, uint64_t length) {
    return length == 0 || (offset >= 88 && offset + length <= header_size);
  };
  const uint32_t description_at = U32(d, 64);
  const uint64_t description_bytes = uint64_t(U32(d, 60)) * 2;
  if (!inside(description_at, description_bytes)) Bad("the description lies outside the header");
  if (description_bytes == 0 && description_at != 0) {
    if (description_at < 88) Bad("the description lies outside the header");
    size_t at = description_at;
    while (uint64_t{at} + 2 <= header_size && U16(d, at) != 0) at += 2;
    if (uint64_t{at} + 2 > header_size) Bad("the description has no end inside the header");
  }
  if (header_size >= 100 && !inside(U32(d, 92), U32(d, 88)))
    Bad("the pixel format lies outside the header");
}

// The Windows metafile header at `at`: the renderer reserves room for the
// largest record it claims before reading any, so that claim must fit in
// the file.
void CheckWmfHeader(const std::string& d, size_t at) {
  if (d.size() < at + 18) Bad("the file is too short");
  if (U16(d, at + 2) != 9) Bad("the header is damaged");
  const uint64_t largest_record_words = U32(d, at + 12);
  if (largest_record_words < 3 || largest_record_words * 2 > d.size() - at)
    Bad("the largest record is larger than the file");
}

}  // namespace

void TMetafile::LoadFromStream(TStream& stream) {
  const int64_t size = stream.Size() - stream.Position();
  if (size < 18) Bad("the file is too short");
  if (size > (int64_t(1) << 30)) Bad("the file is too large");
  std::string data(static_cast<size_t>(size), '\0');
  stream.ReadBuffer(data.data(), data.size());
  bool enhanced = false;
  int64_t width = 0, height = 0;
  // A picture of no pixels cannot be drawn, and one beyond the largest
  // bitmap cannot be made.
  auto check_size = [&] {
    if (width < 1 || height < 1) Bad("the picture is smaller than one pixel");
    if (!BitmapSizeAllowed(width, height, 24)) Bad("the picture is too large");
  };
  if (U32(data, 0) == kPlaceableKey) {
    CheckWmfHeader(data, 22);
    const int inch = static_cast<int>(U16(data, 14));
    if (inch == 0) Bad("the header gives no units per inch");
    width = PixelsOf(MulDiv(S16(data, 10) - S16(data, 6), kHundredthMmPerInch, inch));
    height = PixelsOf(MulDiv(S16(data, 12) - S16(data, 8), kHundredthMmPerInch, inch));
    check_size();
    WmfToSvg(data);  // proves that the records can be read
  } else if (U32(data, 0) == 1 && data.size() >= 88 && U32(data, 40) == kEmfSignature) {
    enhanced = true;
    CheckEmfHeader(data);
    width = PixelsOf(int64_t(S32(data, 32)) - S32(data, 24));
    height = PixelsOf(int64_t(S32(data, 36)) - S32(data, 28));
    check_size();
    EmfToSvg(data, static_cast<int>(width), static_cast<int>(height));  // proves that the records can be read
  } else if ((U16(data, 0) == 1 || U16(data, 0) == 2) && U16(data, 2) == 9) {
    CheckWmfHeader(data, 0);
    int w = 0, h = 0;
    WmfDisplaySize(data, w, h);
    width = w, height = h;
    check_size();
  } else {
    Bad("neither a Windows nor an enhanced metafile");
  }
  data_ = std::move(data);
  enhanced_ = enhanced;
  width_ = static_cast<int>(width);
  height_ = static_cast<int>(height);
  Changed();
}

void TMetafile::SaveToStream(TStream& stream) { stream.WriteString(data_); }

void TMetafile::Assign(const TGraphic& source) {
  const auto* other = dynamic_cast<const TMetafile*>(&source);
  if (!other) {
    TGraphic::Assign(source);
    return;
  }
  data_ = other->data_;
  enhanced_ = other->enhanced_;
  width_ = other->width_;
  height_ = other->height_;
  Changed();
}

void TMetafile::Draw(TCanvas& canvas, const TRect& rect) {
  if (Empty() || rect.Width() <= 0 || rect.Height() <= 0) return;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    throw Exception("A metafile cannot be drawn before the application object exists");
  const std::string svg = enhanced_ ? EmfToSvg(data_, width_, height_) : WmfToSvg(data_);
  QSvgRenderer renderer(QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
  if (!renderer.isValid()) Bad("the drawing cannot be rendered");
  PaintOnBitmap(canvas.Bitmap(), rect, [&](QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(rect.Left, rect.Top, rect.Width(), rect.Height()));
  });
}
