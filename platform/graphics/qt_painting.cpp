/*
 * Bridges bitmaps and Qt images. A paint callback draws on a QImage that is either a view of the
 * bitmap's own rows or a 32-bit copy. Images are converted to and from 24-bit BGR rows, so whole
 * rows can be copied.
 */
#include "platform/graphics/qt_painting.h"

#include <algorithm>

#include <QImage>
#include <QPainter>

#include "platform/graphics/bitmap.h"

void PaintOnBitmap(TBitmap& bitmap, const TRect& area, const std::function<void(QPainter&)>& paint) {
  if (bitmap.Empty()) return;
  const int bits = bitmap.BitsPerPixel();
  const int w = bitmap.Width(), h = bitmap.Height();
  QImage image;
  // 24- and 32-bit bitmaps are wrapped in place, starting at ScanLine(0) with a stride of
  // BytesPerRow, so the painter writes straight into the bitmap.
  if (bits == 24)
    image = QImage(bitmap.ScanLine(0), w, h, bitmap.BytesPerRow(), QImage::Format_BGR888);
  else if (bits == 32)
    image = QImage(bitmap.ScanLine(0), w, h, bitmap.BytesPerRow(), QImage::Format_RGB32);
  else {
    // Any other format is copied pixel by pixel through its colour values.
    image = QImage(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const TColor c = bitmap.Pixel(x, y);
        image.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
      }
  }
  {
    // The painter is scoped so that it has finished before any pixels are read back.
    QPainter painter(&image);
    paint(painter);
  }
  if (bits <= 8) {
    // Only pixels inside `area`, clipped to the bitmap, are written back. For example, Left -5
    // starts the loop at column 0.
    for (int y = std::max(0, area.Top); y < std::min(h, area.Bottom); ++y)
      for (int x = std::max(0, area.Left); x < std::min(w, area.Right); ++x) {
        const QRgb c = image.pixel(x, y);
        bitmap.SetPixel(x, y, RGB(qRed(c), qGreen(c), qBlue(c)));
      }
  }
  bitmap.Changed();
}

QImage ImageOfBitmap(const TBitmap& bitmap) {
  TBitmap rgb;
  rgb.Assign(bitmap);
  rgb.SetPixelFormat(pf24bit);
  if (rgb.Empty()) return {};
  // copy() detaches the image from `rgb`'s rows, which are freed on return.
  return QImage(rgb.ScanLine(0), rgb.Width(), rgb.Height(), rgb.BytesPerRow(), QImage::Format_BGR888).copy();
}

void CopyImageToBitmap(const QImage& image, TBitmap& bitmap) {
  const QImage rgb = image.convertToFormat(QImage::Format_BGR888);
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(rgb.width(), rgb.height());
  for (int y = 0; y < rgb.height(); ++y)
    std::copy_n(rgb.constScanLine(y), static_cast<size_t>(rgb.width()) * 3, bitmap.ScanLine(y));
}
