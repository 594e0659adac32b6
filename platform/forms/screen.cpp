#include "platform/forms/screen.h"

#include <QApplication>
#include <QCursor>

#include "platform/forms/qt_bridge.h"
#include "platform/forms/widget_application.h"

TScreen& Screen() {
  static TScreen screen;
  return screen;
}

void TScreen::SetCursor(TCursor value) {
  if (value == cursor_) return;
  EnsureWidgetApplication();
  if (cursor_ != crDefault) QApplication::restoreOverrideCursor();
  cursor_ = value;
  if (value != crDefault) QApplication::setOverrideCursor(QtCursor(value));
}

TPoint TScreen::CursorPos() const {
  const QPoint at = QCursor::pos();
  return {at.x(), at.y()};
}
