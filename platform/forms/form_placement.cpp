/*
 * Keeps a form about to be shown from covering another form's title bar and menu bar. It measures
 * the other form's frame and menu strip, and leaves the form where it is if its frame misses that
 * strip. Otherwise it tries six positions in a fixed order and moves the form to the first one
 * that lies wholly inside the primary screen's available area. If none fits, the form is not
 * moved.
 */
#include "platform/forms/form_placement.h"

#include <QGuiApplication>
#include <QMargins>
#include <QMenuBar>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include "platform/forms/form.h"

void KeepClearOfMenus(TForm& form, const TForm& other) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QWidget* beside = other.Widget();
  const QRect taken = beside->frameGeometry(), inner = beside->geometry();
  QRect menus = taken;  // the title bar and the menu bar
  // With no menu bar, the strip runs from the frame's top to just above the client area.
  menus.setBottom(inner.top() - 1);
  // The bar's geometry is relative to the other form's client area, so adding inner.top() turns
  // its bottom edge into a screen y.
  if (const auto* bar = beside->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly))
    menus.setBottom(inner.top() + bar->geometry().bottom());
  // A form not yet on the screen gets the frame the window manager gave the
  // other one.
  const QMargins frame(inner.left() - taken.left(), inner.top() - taken.top(), taken.right() - inner.right(),
                       taken.bottom() - inner.bottom());
  // The frame size is the client size grown by the other form's margins. For example, a 400x300
  // client with margins 1, 30, 1, 1 gives 402x331.
  const QSize size = form.Widget()->size().grownBy(frame);
  if (!QRect(QPoint(form.Left(), form.Top()), size).intersects(menus)) return;
  const QPoint places[] = {
      {taken.right() + 1, taken.top()},
      {taken.left() - size.width(), taken.top()},
      {taken.left(), taken.bottom() + 1},
      {taken.left(), taken.top() - size.height()},
      {form.Left(), menus.bottom() + 1},
      {form.Left(), menus.top() - size.height()},
  };
  for (const QPoint& place : places) {
    if (!area.contains(QRect(place, size))) continue;
    // Only the origin changes; the form keeps its own width and height.
    form.SetBounds(place.x(), place.y(), form.Width(), form.Height());
    return;
  }
}
