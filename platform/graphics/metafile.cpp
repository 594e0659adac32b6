#include "platform/graphics/metafile.h"

#include <algorithm>

#include <QByteArray>
#include <QImage>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

#include "platform/core/convert.h"
#include "platform/core/exceptions.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/metafile_checks.h"
#include "platform/graphics/metafile_svg.h"
#include "platform/graphics/qt_painting.h"

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr int kScreenPixelsPerInch = 96;
constexpr int kHundredthMmPerInch = 2540;
// The most a drawing's 32-bit layer holds at once.
constexpr int kLayerBytes = 16 << 20;

[[noreturn]] void Bad(const char* why) { throw EInvalidGraphic(std::string("Invalid metafile: ") + why); }

int S16(const std::string& d, size_t at) { return static_cast<int16_t>(MetafileU16(d, at)); }
int S32(const std::string& d, size_t at) { return static_cast<int32_t>(MetafileU32(d, at)); }

// Pixels of a length in hundredths of a millimetre, rounded as MulDiv
// rounds; in 64 bits, since a frame may span the whole 32-bit range.
int64_t PixelsOf(int64_t hundredth_mm) {
  const int64_t scaled = hundredth_mm * kScreenPixelsPerInch;
  const int64_t half = kHundredthMmPerInch / 2;
  return scaled >= 0 ? (scaled + half) / kHundredthMmPerInch : -((-scaled + half) / kHundredthMmPerInch);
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
  if (MetafileU32(data, 0) == kPlaceableKey) {
    CheckWmf(data, 22);
    const int inch = static_cast<int>(MetafileU16(data, 14));
    if (inch == 0) Bad("the header gives no units per inch");
    width = PixelsOf(MulDiv(S16(data, 10) - S16(data, 6), kHundredthMmPerInch, inch));
    height = PixelsOf(MulDiv(S16(data, 12) - S16(data, 8), kHundredthMmPerInch, inch));
    check_size();
    WmfToSvg(data);  // proves that the records can be read
  } else if (MetafileU32(data, 0) == 1 && data.size() >= 88 && MetafileU32(data, 40) == kEmfSignature) {
    enhanced = true;
    CheckEmf(data);
    width = PixelsOf(int64_t(S32(data, 32)) - S32(data, 24));
    height = PixelsOf(int64_t(S32(data, 36)) - S32(data, 28));
    check_size();
    EmfToSvg(data, static_cast<int>(width), static_cast<int>(height));  // proves that the records can be read
  } else if ((MetafileU16(data, 0) == 1 || MetafileU16(data, 0) == 2) && MetafileU16(data, 2) == 9) {
    CheckWmf(data, 0);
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
  TBitmap& target = canvas.Bitmap();
  const QRectF frame(rect.Left, rect.Top, rect.Width(), rect.Height());
  const QRect area = frame.toAlignedRect().intersected(QRect(0, 0, target.Width(), target.Height()));
  if (area.isEmpty()) return;
  // QPainter fills 24-bit rows through a generic path many times slower than
  // 32-bit ones, record by record: the records are played onto a clear
  // 32-bit layer, band by band so it stays small, and each band is laid on
  // the bitmap in one pass.
  const int64_t rows_in_layer = kLayerBytes / (int64_t{area.width()} * 4);
  const int band_rows = static_cast<int>(std::clamp<int64_t>(rows_in_layer, 1, area.height()));
  QImage layer(area.width(), band_rows, QImage::Format_ARGB32_Premultiplied);
  PaintOnBitmap(target, rect, [&](QPainter& painter) {
    for (int top = area.top(); top <= area.bottom(); top += band_rows) {
      layer.fill(Qt::transparent);
      {
        QPainter band(&layer);
        band.setRenderHint(QPainter::Antialiasing);
        band.translate(-area.left(), -top);
        renderer.render(&band, frame);
      }
      const int rows = std::min(band_rows, area.bottom() + 1 - top);
      painter.drawImage(QPoint(area.left(), top), layer, QRect(0, 0, area.width(), rows));
    }
  });
}
