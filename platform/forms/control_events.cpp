/*
 * ControlEvents is an event filter on a control's widget and on any inner widgets passed to
 * WatchWidget. It turns mouse presses, releases, moves, key releases and focus changes into the
 * control's handlers, each run through Dispatch. It always returns false, so Qt goes on handling
 * every event. left_pressed_ ties a left press to the next left release inside the widget, which
 * becomes a Click unless the control's widget reports clicks itself.
 */
#include "platform/forms/control_events.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "platform/forms/control.h"
#include "platform/forms/menus.h"
#include "platform/forms/qt_bridge.h"
#include "platform/forms/screen.h"
#include "platform/messages/dispatcher.h"

ControlEvents::ControlEvents(TControl* control) : QObject(control->Widget()), control_(control) {}

// A mouse event that a child control ignored travels on to its parent's
// widget; the class library gave it to the child alone.
bool ControlEvents::FromChildControl(QWidget* watched, const QPoint& pos) const {
  // Walks from the deepest widget under the point up to the watched one; any widget on the way
  // that is a control's means the point lies on a child control.
  for (QWidget* w = watched->childAt(pos); w && w != watched; w = w->parentWidget())
    if (w->property("mosaikumControl").isValid()) return true;
  return false;
}

bool ControlEvents::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  QWidget* own = control_->Widget();
  // own is null once the control's widget has been destroyed.
  if (!widget || !own) return false;
  TControl* c = control_;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (event->type() != QEvent::MouseMove && event->type() != QEvent::MouseButtonRelease) NoteMousePress();
      // A disabled control takes no mouse input; its window's filters still see it.
      if (!own->isEnabled()) {
        // Clearing the press keeps a press made before disabling from turning into a click after
        // it.
        left_pressed_ = false;
        return false;
      }
      const QPoint local = mouse->position().toPoint();
      if (FromChildControl(widget, local)) return false;
      // Inner widgets report their own coordinates; mapping them makes X and Y relative to the
      // control's widget.
      const QPoint p = widget == own ? local : widget->mapTo(own, local);
      TShiftState shift = ShiftStateOf(mouse->modifiers(), mouse->buttons());
      // Any button other than right or middle counts as mbLeft; a move has no button and also gets
      // mbLeft.
      const TMouseButton button = mouse->button() == Qt::RightButton    ? mbRight
                                  : mouse->button() == Qt::MiddleButton ? mbMiddle
                                                                        : mbLeft;
      if (event->type() == QEvent::MouseMove) {
        if (c->OnMouseMove) Dispatch([&] { c->OnMouseMove(c, shift, p.x(), p.y()); });
      } else if (event->type() == QEvent::MouseButtonRelease) {
        if (c->OnMouseUp) Dispatch([&] { c->OnMouseUp(c, button, shift, p.x(), p.y()); });
        // Releasing outside the widget, say at x = -3 after dragging off, gives no click; the
        // press flag is cleared first, so each press yields at most one click.
        const bool click = left_pressed_ && button == mbLeft && own->rect().contains(p);
        left_pressed_ = false;
        if (click && !c->clicks_from_widget_) Dispatch([&] { c->Click(); });
      } else {
        // A double click also sets left_pressed_, so its release fires a second Click.
        if (event->type() == QEvent::MouseButtonDblClick) shift |= ssDouble;
        if (button == mbLeft) left_pressed_ = true;
        if (c->OnMouseDown) Dispatch([&] { c->OnMouseDown(c, button, shift, p.x(), p.y()); });
        // The popup menu opens after OnMouseDown, at the press point in screen coordinates.
        if (button == mbRight && c->PopupMenu()) {
          const QPoint global = own->mapToGlobal(p);
          Dispatch([&] { c->PopupMenu()->Popup(global.x(), global.y()); });
        }
      }
      return false;
    }
    case QEvent::KeyRelease: {
      auto* key = static_cast<QKeyEvent*>(event);
      // Auto-repeat releases are skipped, so a held key fires OnKeyUp once, on its real release.
      if (key->isAutoRepeat() || !c->OnKeyUp) return false;
      uint16_t vk = VirtualKey(key->key());
      Dispatch([&] { c->OnKeyUp(c, vk, ShiftStateOf(key->modifiers(), Qt::NoButton)); });
      return false;
    }
    case QEvent::FocusIn:
      // Focus moving between inner widgets does not count; only the control's own widget fires
      // OnEnter and OnExit.
      if (widget == own) c->Fire(c->OnEnter);
      return false;
    case QEvent::FocusOut:
      if (widget == own) c->Fire(c->OnExit);
      return false;
    default:
      return false;
  }
}
