#pragma once

// Conversions between the class library's values and Qt's, for the forms
// layer's own sources.

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>
#include <string>

#include "platform/forms/control.h"
#include "platform/graphics/qt_font.h"

class TGraphic;

inline QString Q(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
inline std::string S(const QString& text) { return text.toUtf8().toStdString(); }

QColor QtColor(TColor color);
TColor ColorFromQt(const QColor& color);
TFont FontFromQt(const QFont& font, TColor color);
// Windows' virtual-key code of a Qt key; 0 for keys it has none for.
uint16_t VirtualKey(int qt_key);
Qt::CursorShape QtCursor(TCursor cursor);
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
// The picture as Qt shows it; every picture class can draw itself onto a
// 24-bit bitmap, whose rows are blue-green-red, top-down, padded to 32 bits.
QPixmap PixmapOf(TGraphic& graphic);
