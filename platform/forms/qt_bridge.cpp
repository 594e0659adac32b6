/*
 * Converts the forms layer's colours, fonts, key codes, modifier and button states, cursors and
 * pictures to Qt's and back. The functions keep no state of their own; QtColor reads the running
 * application's palette, and PixmapOf renders through the class library's bitmap.
 */
#include "platform/forms/qt_bridge.h"

#include <QApplication>
#include <QImage>
#include <QPalette>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/qt_painting.h"

// The five system colours take the matching role of the application's current palette; any other
// value is split into its red, green and blue bytes, so RGB(255, 128, 0) gives QColor(255, 128,
// 0).
QColor QtColor(TColor color) {
  const QPalette palette = QApplication::palette();
  switch (color) {
    case clWindow: return palette.color(QPalette::Base);
    case clWindowText: return palette.color(QPalette::Text);
    case clBtnFace: return palette.color(QPalette::Button);
    case clBtnShadow: return palette.color(QPalette::Dark);
    case clBtnHighlight: return palette.color(QPalette::Light);
    default: return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
  }
}

// Only the three channels are kept; the Qt colour's alpha is dropped.
TColor ColorFromQt(const QColor& color) { return RGB(color.red(), color.green(), color.blue()); }

TFont FontFromQt(const QFont& font, TColor color) {
  TFont f;
  f.SetName(S(font.family()));
  f.SetSize(font.pointSize());
  f.SetColor(color);
  // Each of Qt's four style flags adds its own bit, so a bold, underlined font gets fsBold |
  // fsUnderline.
  f.SetStyle((font.bold() ? fsBold : 0) | (font.italic() ? fsItalic : 0) | (font.underline() ? fsUnderline : 0) |
             (font.strikeOut() ? fsStrikeOut : 0));
  return f;
}

uint16_t VirtualKey(int key) {
  // Letters, digits and function keys lie in consecutive runs on both sides: Key_C gives 'A' + 2,
  // and F5 gives 112 + 4 = 116.
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<uint16_t>('A' + (key - Qt::Key_A));
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<uint16_t>('0' + (key - Qt::Key_0));
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return static_cast<uint16_t>(112 + (key - Qt::Key_F1));
  switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    // Return and the keypad's Enter share code 13.
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
  }
}

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  TShiftState state = 0;
  if (modifiers & Qt::ShiftModifier) state |= ssShift;
  if (modifiers & Qt::AltModifier) state |= ssAlt;
  if (modifiers & Qt::ControlModifier) state |= ssCtrl;
  if (buttons & Qt::LeftButton) state |= ssLeft;
  if (buttons & Qt::RightButton) state |= ssRight;
  if (buttons & Qt::MiddleButton) state |= ssMiddle;
  return state;
}

Qt::CursorShape QtCursor(TCursor cursor) {
  switch (cursor) {
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    // Any cursor not listed, crDefault among them, becomes the arrow.
    default: return Qt::ArrowCursor;
  }
}

QPixmap PixmapOf(TGraphic& graphic) {
  if (graphic.Empty()) return {};
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(graphic.Width(), graphic.Height());
  // The bitmap is sized from the picture, so the picture draws at its own size.
  graphic.Draw(bitmap.Canvas(), Bounds(0, 0, bitmap.Width(), bitmap.Height()));
  return QPixmap::fromImage(ImageOfBitmap(bitmap));
}
