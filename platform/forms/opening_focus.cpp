/*
 * Picks the widget that gets the keyboard when a window opens. The window's remembered focus
 * widget is kept if it can still take Tab focus; otherwise FirstField walks the focus chain. A
 * Default button then replaces a missing focus or any other push button.
 */
#include "platform/forms/opening_focus.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>

#include "platform/forms/buttons.h"

namespace {

// isVisibleTo(window) lets a widget count while the window itself is still hidden.
bool TakesFocus(const QWidget* widget, const QWidget* window) {
  return (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisibleTo(window);
}

bool ReadOnlyText(const QWidget* widget) {
  if (auto* line = qobject_cast<const QLineEdit*>(widget)) return line->isReadOnly();
  if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) return plain->isReadOnly();
  if (auto* rich = qobject_cast<const QTextEdit*>(widget)) return rich->isReadOnly();
  return false;
}

QWidget* FirstField(QWidget* window) {
  QWidget* first = nullptr;
  // The chain is walked once round, back to the window; the first read-only text is kept only as a
  // fallback.
  for (QWidget* next = window->nextInFocusChain(); next != window; next = next->nextInFocusChain()) {
    if (!TakesFocus(next, window)) continue;
    if (!ReadOnlyText(next)) return next;
    if (!first) first = next;
  }
  return first;
}

}  // namespace

void FocusOnOpening(QWidget* window) {
  QWidget* focus = window->focusWidget();
  if (!focus || !TakesFocus(focus, window)) focus = FirstField(window);
  QWidget* default_button = DefaultButtonOf(window);
  if (default_button && (!focus || (qobject_cast<QPushButton*>(focus) && focus != default_button)))
    focus = default_button;
  if (focus) focus->setFocus(Qt::OtherFocusReason);
}
