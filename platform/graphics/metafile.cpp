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

int PixelsOf(int hundredth_mm) {
  return MulDiv(hundredth_mm, kScreenPixelsPerInch, kHundredthMmPerInch);
}

}  // namespace

void TMetafile::LoadFromStream(TStream& stream) {
  const int64_t size = stream.Size() - stream.Position();
  if (size < 18) Bad("the file is too short");
  if (size > (int64_t(1) << 30)) Bad("the file is too large");
  std::string data(static_cast<size_t>(size), '\0');
  stream.ReadBuffer(data.data(), data.size());
  bool enhanced = false;
  int width = 0, height = 0;
  if (U32(data, 0) == kPlaceableKey) {
    if (data.size() < 22 + 18) Bad("the file is too short");
    const int inch = static_cast<int>(U16(data, 14));
    if (inch == 0) Bad("the header gives no units per inch");
    width = PixelsOf(MulDiv(S16(data, 10) - S16(data, 6), kHundredthMmPerInch, inch));
    height = PixelsOf(MulDiv(S16(data, 12) - S16(data, 8), kHundredthMmPerInch, inch));
    WmfToSvg(data);  // proves that the records can be read
  } else if (U32(data, 0) == 1 && data.size() >= 88 && U32(data, 40) == kEmfSignature) {
    enhanced = true;
    width = PixelsOf(S32(data, 32) - S32(data, 24));
    height = PixelsOf(S32(data, 36) - S32(data, 28));
    if (U32(data, 4) > data.size() || U32(data, 48) > data.size()) Bad("the file is truncated");
    EmfToSvg(data, width, height);  // proves that the records can be read
  } else if ((U16(data, 0) == 1 || U16(data, 0) == 2) && U16(data, 2) == 9) {
    WmfDisplaySize(data, width, height);
  } else {
    Bad("neither a Windows nor an enhanced metafile");
  }
  if (width < 0 || height < 0) Bad("the size is negative");
  data_ = std::move(data);
  enhanced_ = enhanced;
  width_ = width;
  height_ = height;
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
