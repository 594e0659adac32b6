#include "tests/platform/forms/user_input.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include "platform/forms/control.h"

void UserClick(TControl& control) { QTest::mouseClick(control.Widget(), Qt::LeftButton); }

void UserKeyUp(TControl& control, int qt_key) {
  QTest::keyRelease(control.Widget(), static_cast<Qt::Key>(qt_key));
}

void UserMouseMove(TControl& control, int x, int y) {
  QWidget* widget = control.Widget();
  const QPointF local(x, y);
  QMouseEvent move(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
}
