#include "platform/graphics/metafile.h"

#include <QImage>
#include <QPainter>

#include "platform/core/exceptions.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/metafile_header.h"
#include "platform/graphics/metafile_helper.h"
#include "platform/graphics/qt_painting.h"

void TMetafile::LoadFromStream(TStream& stream) {
  const int64_t size = stream.Size() - stream.Position();
  if (size < 18) throw EInvalidGraphic("Invalid metafile: the file is too short");
  if (size > (int64_t(1) << 30)) throw EInvalidGraphic("Invalid metafile: the file is too large");
  std::string data(static_cast<size_t>(size), '\0');
  stream.ReadBuffer(data.data(), data.size());
  TMetafileHeader header = ReadMetafileHeader(data);
  // Only a bare Windows metafile needs the renderer for its size; any
  // other's records are first read when it is drawn.
  if (!header.sized) ConvertMetafileApart(data, header);
  data_ = std::move(data);
  enhanced_ = header.enhanced;
  width_ = static_cast<int>(header.width);
  height_ = static_cast<int>(header.height);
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
  TBitmap& target = canvas.Bitmap();
  const QRect area = QRect(rect.Left, rect.Top, rect.Width(), rect.Height()).intersected(
      QRect(0, 0, target.Width(), target.Height()));
  if (area.isEmpty()) return;
  TMetafileHeader header;
  header.enhanced = enhanced_;
  header.sized = true;
  header.width = width_;
  header.height = height_;
  const int frame[4] = {rect.Left - area.left(), rect.Top - area.top(), rect.Width(), rect.Height()};
  // The helper plays the records onto a clear 32-bit layer, band by band,
  // and each band is laid on the bitmap in one pass.
  PaintOnBitmap(target, rect, [&](QPainter& painter) {
    int top = area.top();
    DrawMetafileBandsApart(data_, header, frame, area.width(), area.height(), [&](const QImage& layer, int rows) {
      painter.drawImage(QPoint(area.left(), top), layer, QRect(0, 0, area.width(), rows));
      top += rows;
    });
  });
}
