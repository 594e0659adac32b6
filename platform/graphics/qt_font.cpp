/*
 * Converts the class library's font to a QFont by putting its name, size and style flags over a
 * given base font.
 */
#include "platform/graphics/qt_font.h"

#include <QString>

QFont QtFont(const TFont& font, const QFont& base) {
  QFont f = base;
  f.setFamily(QString::fromStdString(font.Name()));
  // A size of 0 or less keeps the base font's point size.
  if (font.Size() > 0) f.setPointSize(font.Size());
  f.setBold(font.Style() & fsBold);
  f.setItalic(font.Style() & fsItalic);
  f.setUnderline(font.Style() & fsUnderline);
  f.setStrikeOut(font.Style() & fsStrikeOut);
  return f;
}

QFont ProgramFont(const QFont& base) { return QtFont(TFont(), base); }
