#include "platform/forms/form_placement.h"

#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include "platform/forms/form.h"

void PlaceBeside(TForm& form, const TForm& other) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QWidget* beside = other.Widget();
  const QRect taken = beside->frameGeometry();
  // A form not yet on the screen gets the frame the window manager gave the
  // other one.
  const QRect inner = beside->geometry();
  const QMargins frame(inner.left() - taken.left(), inner.top() - taken.top(), taken.right() - inner.right(),
                       taken.bottom() - inner.bottom());
  const QSize size = form.Widget()->size().grownBy(frame);
  const QPoint places[] = {
      {taken.right() + 1, taken.top()},
      {taken.left() - size.width(), taken.top()},
      {taken.left(), taken.bottom() + 1},
      {taken.left(), taken.top() - size.height()},
  };
  for (const QPoint& place : places) {
    if (!area.contains(QRect(place, size))) continue;
    form.SetBounds(place.x(), place.y(), form.Width(), form.Height());
    return;
  }
}
