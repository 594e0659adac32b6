/*
 * Turns a metafile's records into SVG and plays it through Qt's SVG renderer. ConvertMetafile
 * measures a bare Windows metafile and converts once to prove the records can be read.
 * DrawMetafileBands renders the same SVG once per band onto one reused layer, so `band` must use
 * the rows before it returns.
 */
#include "platform/graphics/metafile_drawing.h"

#include <algorithm>
#include <cstring>

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "platform/core/exceptions.h"
#include "platform/graphics/metafile_svg.h"

namespace {

// The most a drawing's 32-bit layer holds at once: QPainter fills 24-bit
// rows through a generic path many times slower than 32-bit ones, so the
// records are played onto a 32-bit layer, and bands keep it small.
constexpr int64_t kLayerBytes = 16 << 20;

std::string Svg(std::string& data, const TMetafileHeader& header) {
  return header.enhanced ? EmfToSvg(data, static_cast<int>(header.width), static_cast<int>(header.height))
                         : WmfToSvg(data);
}

}  // namespace

void ConvertMetafile(std::string& data, TMetafileHeader& header) {
  if (!header.sized) {
    int width = 0, height = 0;
    WmfDisplaySize(data, width, height);
    CheckMetafileSize(width, height);
    header.width = width;
    header.height = height;
    header.sized = true;
  }
  // The SVG is thrown away; converting is the proof that the records can be read.
  Svg(data, header);
}

int MetafileBandRows(int width, int height) {
  // For example, a width of 1000 gives 16,777,216 / 4000 = 4194 rows, cut to the height when that
  // is less.
  return static_cast<int>(std::clamp<int64_t>(kLayerBytes / (int64_t{width} * 4), 1, height));
}

void DrawMetafileBands(std::string& data, const TMetafileHeader& header, const int frame[4], int width, int height,
                       const std::function<void(const QImage& layer, int rows)>& band) {
  const std::string svg = Svg(data, header);
  QSvgRenderer renderer(QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
  if (!renderer.isValid()) throw EInvalidGraphic("Invalid metafile: the drawing cannot be rendered");
  const QRectF bounds(frame[0], frame[1], frame[2], frame[3]);
  QImage layer(width, MetafileBandRows(width, height), QImage::Format_ARGB32_Premultiplied);
  if (layer.isNull()) throw std::bad_alloc();
  for (int top = 0; top < height; top += layer.height()) {
    const int rows = std::min(layer.height(), height - top);
    std::memset(layer.bits(), 0, static_cast<size_t>(layer.bytesPerLine()) * static_cast<size_t>(rows));  // clear
    {
      QPainter painter(&layer);
      painter.setClipRect(0, 0, width, rows);
      painter.setRenderHint(QPainter::Antialiasing);
      // Shifting up by `top` makes each pass draw the whole picture but keep only the band's rows
      // under the clip.
      painter.translate(0, -top);
      renderer.render(&painter, bounds);
    }
    band(layer, rows);
  }
}
