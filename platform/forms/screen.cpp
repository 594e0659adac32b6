/*
 * Keeps the program-wide cursor as a single Qt override cursor, and records the time of the last
 * mouse press so callers can wait for a double click to finish.
 */
#include "platform/forms/screen.h"

#include <QApplication>
#include <QCursor>
#include <QStyleHints>
#include <chrono>

#include "platform/forms/qt_bridge.h"
#include "platform/forms/widget_application.h"
#include "platform/messages/pumped_wait.h"

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point& LastMousePress() {
  static Clock::time_point last;
  return last;
}

}  // namespace

TScreen& Screen() {
  static TScreen screen;
  return screen;
}

void TScreen::SetCursor(TCursor value) {
  if (value == cursor_) return;
  EnsureWidgetApplication();
  // Qt stacks override cursors, so the previous one is popped before another is pushed, and at
  // most one is ever on the stack.
  if (cursor_ != crDefault) QApplication::restoreOverrideCursor();
  cursor_ = value;
  if (value != crDefault) QApplication::setOverrideCursor(QtCursor(value));
}

TPoint TScreen::CursorPos() const {
  const QPoint at = QCursor::pos();
  return {at.x(), at.y()};
}

void NoteMousePress() { LastMousePress() = Clock::now(); }

void WaitOutDoubleClick() {
  EnsureWidgetApplication();
  const auto end = LastMousePress() + std::chrono::milliseconds(QGuiApplication::styleHints()->mouseDoubleClickInterval());
  // With a 400 ms interval and a press 150 ms ago, 250 ms are left; a zero or negative remainder
  // returns at once.
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
  if (left > 0) PumpedWait([] { return false; }, static_cast<int>(left));
}
