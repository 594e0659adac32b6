/*
 * Simulates a person's mouse and keyboard input on controls and forms by sending Qt events to the
 * control's or form's widget. Clicks, key releases, presses and releases go through QTest, while
 * moves and hover enter/leave are built by hand and sent synchronously. The form-level helpers
 * show and activate the window first and wait for Qt to report it active, so key input reaches the
 * right window.
 */
#include "tests/platform/forms/user_input.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include "platform/forms/control.h"
#include "platform/forms/form.h"

void UserClick(TControl& control) { QTest::mouseClick(control.Widget(), Qt::LeftButton); }

void UserKeyUp(TControl& control, int qt_key) {
  QTest::keyRelease(control.Widget(), static_cast<Qt::Key>(qt_key));
}

void UserMouseMove(TControl& control, int x, int y) {
  QWidget* widget = control.Widget();
  const QPointF local(x, y);
  // No button is held and none changed, so the widget sees a plain hover move to the local point.
  QMouseEvent move(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
}

void UserMouseDown(TControl& control, int x, int y) {
  QTest::mousePress(control.Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
}

void UserMouseUp(TControl& control, int x, int y) {
  QTest::mouseRelease(control.Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
}

void UserMouseEnter(TControl& control) {
  QWidget* widget = control.Widget();
  // The pointer enters at (1, 1) inside the widget; the scene and global positions are both that
  // point mapped to the screen.
  QEnterEvent enter(QPointF(1, 1), widget->mapToGlobal(QPointF(1, 1)), widget->mapToGlobal(QPointF(1, 1)));
  QApplication::sendEvent(widget, &enter);
}

void UserMouseLeave(TControl& control) {
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(control.Widget(), &leave);
}

bool UserActivate(TForm& form) {
  form.Show();
  QWidget* window = form.Widget();
  window->activateWindow();
  // qWaitFor keeps processing events until the predicate holds or its timeout ends, and returns
  // false on timeout.
  return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

void UserKeyIn(TForm& form, int qt_key) {
  form.Show();
  form.Widget()->activateWindow();
  // If the window never becomes active, no key is sent.
  if (!QTest::qWaitForWindowActive(form.Widget())) return;
  QWidget* focus = QApplication::focusWidget();
  // The key goes to the focused widget only when it sits in this form's window, otherwise to the
  // form itself.
  QTest::keyClick(focus && focus->window() == form.Widget() ? focus : form.Widget(), static_cast<Qt::Key>(qt_key));
}
