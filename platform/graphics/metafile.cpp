#include "platform/graphics/metafile.h"

#include <algorithm>
#include <atomic>
#include <cstring>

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

using Clock = std::chrono::steady_clock;
std::atomic<std::chrono::milliseconds::rep> drawing_time_limit_ms{10000};
// Fills of this many pixels or more, counting each element of the drawing
// over the whole picture, may take a second or more: such a drawing's bands
// are sized by what they take.
constexpr int64_t kCheapFills = int64_t{4} * 1000 * 1000 * 1000;
constexpr int kProbeRows = 16;
constexpr double kBandSeconds = 0.25;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Rows per band. A band pays the walk over every element plus the fills
// that fall into it. A drawing whose fills are cheap however they fall has
// bands as high as the layer. Otherwise the first band, one row, times the
// walk, and each further band is as high as its fills take about a quarter
// of a second (or the walk's time, when that is longer) by the band before
// it, growing fourfold at most.
class TBandRows {
 public:
  TBandRows(int layer_rows, bool sized_by_time)
      : layer_rows_(layer_rows), sized_by_time_(sized_by_time), next_(sized_by_time ? 1 : layer_rows) {}
  int Next() const { return next_; }
  void Took(int rows, Clock::duration time) {
    if (!sized_by_time_) return;
    if (bands_++ == 0) {
      walk_ = Seconds(time);
      next_ = std::min(kProbeRows, layer_rows_);
      return;
    }
    const double per_row = std::max(0.0, Seconds(time) - walk_) / rows;
    const double room = std::max(kBandSeconds, walk_);
    // At most four times the rows just measured: a small band's fills may
    // hide in the walk's own spread.
    const double most = std::min(4.0 * rows, double(layer_rows_));
    next_ = per_row <= 0 ? static_cast<int>(most) : static_cast<int>(std::clamp(room / per_row, 1.0, most));
  }

 private:
  int layer_rows_;
  bool sized_by_time_;
  int next_;
  int bands_ = 0;
  double walk_ = 0;
};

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

void SetMetafileDrawingTimeLimit(std::chrono::milliseconds limit) { drawing_time_limit_ms = limit.count(); }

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
  // the bitmap in one pass. Between bands the drawing's time is looked at.
  const int64_t rows_in_layer = kLayerBytes / (int64_t{area.width()} * 4);
  const int layer_rows = static_cast<int>(std::clamp<int64_t>(rows_in_layer, 1, area.height()));
  QImage layer(area.width(), layer_rows, QImage::Format_ARGB32_Premultiplied);
  const int64_t elements = std::count(svg.begin(), svg.end(), '<');
  TBandRows band_rows(layer_rows, elements * (int64_t{area.width()} * area.height()) >= kCheapFills);
  const auto started = Clock::now();
  const std::chrono::milliseconds limit(drawing_time_limit_ms.load());
  PaintOnBitmap(target, rect, [&](QPainter& painter) {
    for (int top = area.top(); top <= area.bottom();) {
      if (top > area.top() && Clock::now() - started > limit) Bad("the drawing takes too long");
      const int rows = std::min(band_rows.Next(), area.bottom() + 1 - top);
      const auto band_started = Clock::now();
      std::memset(layer.bits(), 0, static_cast<size_t>(layer.bytesPerLine()) * static_cast<size_t>(rows));  // clear
      {
        QPainter band(&layer);
        band.setClipRect(0, 0, area.width(), rows);
        band.setRenderHint(QPainter::Antialiasing);
        band.translate(-area.left(), -top);
        renderer.render(&band, frame);
      }
      painter.drawImage(QPoint(area.left(), top), layer, QRect(0, 0, area.width(), rows));
      band_rows.Took(rows, Clock::now() - band_started);
      top += rows;
    }
  });
}
