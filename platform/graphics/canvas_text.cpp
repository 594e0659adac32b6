// Text goes through Qt's painter onto the bitmap's own rows.
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QString>

#include "platform/core/exceptions.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/qt_painting.h"

namespace {

// A plain QCoreApplication fails the cast as well; only a GUI application object lets fonts be
// built.
QFont QtFont(const TFont& font) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    throw Exception("Text cannot be drawn before the application object exists");
  QFont f(QString::fromStdString(font.Name()));
  // Points to pixels at 96 dpi, rounded: 8 pt gives (768+36)/72 = 11 px, and sizes below one pixel
  // become 1.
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

// The height depends only on the font, not on the text.
int TCanvas::TextHeight(const std::string&) { return QFontMetrics(QtFont(font_)).height(); }

void TCanvas::TextOut(int x, int y, const std::string& text) {
  const QFont font = QtFont(font_);
  const QFontMetrics metrics(font);
  const QString qtext = QString::fromStdString(text);
  const int width = metrics.horizontalAdvance(qtext);
  // The pen moves even when the bitmap is empty and nothing is drawn.
  pen_pos_ = {x + width, y};
  if (bitmap_.Empty()) return;
  // FillRect does nothing with a clear brush, so the cell is only filled with a solid one.
  FillRect(Bounds(x, y, width, metrics.height()));

  PaintOnBitmap(bitmap_, Bounds(x, y, width, metrics.height()), [&](QPainter& painter) {
    painter.setFont(font);
    painter.setPen(QtColor(font_.Color()));
    // drawText takes the baseline, so adding the ascent puts the text's top at y.
    painter.drawText(x, y + metrics.ascent(), qtext);
  });
}
