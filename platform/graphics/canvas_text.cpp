// Text goes through Qt's painter straight onto the bitmap's own rows; the
// indexed formats are painted through a 32-bit copy and mapped back.
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include "platform/core/exceptions.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"

namespace {

QFont QtFont(const TFont& font) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    throw Exception("Text cannot be drawn before the application object exists");
  QFont f(QString::fromStdString(font.Name()));
  f.setPixelSize(std::max(1, (font.Size() * 96 + 36) / 72));
  f.setBold(font.Style() & fsBold);
  f.setItalic(font.Style() & fsItalic);
  f.setUnderline(font.Style() & fsUnderline);
  f.setStrikeOut(font.Style() & fsStrikeOut);
  // Crisp glyphs in the font colour, as the window system drew on bitmaps.
  f.setStyleStrategy(QFont::NoAntialias);
  f.setHintingPreference(QFont::PreferFullHinting);
  return f;
}

QColor QtColor(TColor c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

}  // namespace

int TCanvas::TextWidth(const std::string& text) {
  return QFontMetrics(QtFont(font_)).horizontalAdvance(QString::fromStdString(text));
}

int TCanvas::TextHeight(const std::string&) { return QFontMetrics(QtFont(font_)).height(); }

void TCanvas::TextOut(int x, int y, const std::string& text) {
  const QFont font = QtFont(font_);
  const QFontMetrics metrics(font);
  const QString qtext = QString::fromStdString(text);
  const int width = metrics.horizontalAdvance(qtext);
  pen_pos_ = {x + width, y};
  if (bitmap_.Empty()) return;
  FillRect(Bounds(x, y, width, metrics.height()));

  const int bits = bitmap_.BitsPerPixel();
  const int w = bitmap_.Width(), h = bitmap_.Height();
  QImage image;
  if (bits == 24)
    image = QImage(bitmap_.ScanLine(0), w, h, bitmap_.BytesPerRow(), QImage::Format_BGR888);
  else if (bits == 32)
    image = QImage(bitmap_.ScanLine(0), w, h, bitmap_.BytesPerRow(), QImage::Format_RGB32);
  else {
    image = QImage(w, h, QImage::Format_RGB32);
    for (int py = 0; py < h; ++py)
      for (int px = 0; px < w; ++px) {
        const TColor c = bitmap_.Pixel(px, py);
        image.setPixel(px, py, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
      }
  }
  {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(QtColor(font_.Color()));
    painter.drawText(x, y + metrics.ascent(), qtext);
  }
  if (bits <= 8) {
    for (int py = std::max(0, y); py < std::min(h, y + metrics.height()); ++py)
      for (int px = std::max(0, x); px < std::min(w, x + width); ++px) {
        const QRgb c = image.pixel(px, py);
        bitmap_.SetPixel(px, py, RGB(qRed(c), qGreen(c), qBlue(c)));
      }
  }
  bitmap_.Changed();
}
