/*
 * TControl takes over a QWidget and mirrors its own properties onto it. The constructor marks the
 * widget as a control's, makes a ControlEvents filter for it and, when the owner is a TWinControl,
 * parents the control there. Setters store the value in a field, then push it to the widget;
 * position and size are read back from the widget itself. User input reaches the control through
 * ControlEvents, which calls Click or Fire; code calling Click runs OnClick directly.
 */
#include "platform/forms/control.h"

#include <QCursor>
#include <QPalette>
#include <QWidget>

#include "platform/forms/control_events.h"
#include "platform/forms/qt_bridge.h"
#include "platform/forms/widget_application.h"
#include "platform/messages/dispatcher.h"

namespace {

// Dynamic property set on every control's widget; ControlEvents::FromChildControl looks for it
// under the same name to tell child controls apart from plain inner widgets.
const char kControlProperty[] = "mosaikumControl";

}  // namespace

// events_ must exist before WatchWidget installs it as a filter, and SetParent comes last so the
// widget is fully set up when it is reparented.
TControl::TControl(TComponent* owner, QWidget* widget) : TComponent(owner), widget_(widget) {
  EnsureWidgetApplication();
  widget_->setProperty(kControlProperty, true);
  events_ = new ControlEvents(this);  // a child of the widget, gone with it
  // When something else deletes the widget (its parent widget, say), widget_ becomes null, so the
  // destructor's delete then does nothing.
  QObject::connect(widget_, &QObject::destroyed, events_, [this] { widget_ = nullptr; });
  WatchWidget(widget_);
  if (auto* parent = dynamic_cast<TWinControl*>(owner)) SetParent(parent);
}

TControl::~TControl() {
  // Owned components go first, while this widget and the child widgets under it still exist.
  DestroyComponents();
  delete widget_;
}

void TControl::WatchWidget(QWidget* inner) {
  inner->setMouseTracking(true);
  inner->installEventFilter(events_);
}

void TControl::SetParent(TWinControl* parent) {
  parent_ = parent;
  // QWidget::setParent may move the widget, so the bounds are saved and set again afterwards.
  const QRect geometry = widget_->geometry();
  widget_->setParent(parent ? parent->ClientWidget() : nullptr);
  widget_->setGeometry(geometry);
  // Reparenting hides a widget in Qt, so Visible is applied again; without a parent the widget is
  // a top-level window and stays hidden.
  if (parent) widget_->setVisible(visible_);  // a window of its own waits for Show
}

int TControl::Left() const { return widget_->x(); }
int TControl::Top() const { return widget_->y(); }
int TControl::Width() const { return widget_->width(); }
int TControl::Height() const { return widget_->height(); }

void TControl::SetBounds(int left, int top, int width, int height) {
  // Negative sizes are clamped, so SetWidth(-5) gives a width of 0.
  widget_->setGeometry(left, top, std::max(0, width), std::max(0, height));
}

void TControl::SetVisible(bool value) {
  visible_ = value;
  widget_->setVisible(value);
}

void TControl::SetEnabled(bool value) {
  enabled_ = value;
  widget_->setEnabled(value);
}

void TControl::SetCaption(const std::string& value) { caption_ = value; }

void TControl::SetHint(const std::string& value) {
  hint_ = value;
  widget_->setToolTip(Q(value));
}

void TControl::SetCursor(TCursor value) {
  cursor_ = value;
  if (value == crDefault)
    widget_->unsetCursor();
  else
    widget_->setCursor(QtCursor(value));
}

void TControl::SetColor(TColor value) {
  color_ = value;
  ApplyColor();
}

void TControl::ApplyColor() {
  QPalette palette = widget_->palette();
  const QColor color = QtColor(color_);
  palette.setColor(QPalette::Window, color);
  palette.setColor(QPalette::Base, color);
  palette.setColor(QPalette::Button, color);
  widget_->setPalette(palette);
  // Only a colour other than clBtnFace fills the background; the default face leaves the style's
  // own background.
  widget_->setAutoFillBackground(color_ != clBtnFace);
}

void TControl::SetFont(const TFont& value) {
  font_ = value;
  // The current widget font serves as the base for the conversion; the font's colour goes into the
  // three text palette roles.
  widget_->setFont(QtFont(value, widget_->font()));
  QPalette palette = widget_->palette();
  const QColor color = QtColor(value.Color());
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) palette.setColor(role, color);
  widget_->setPalette(palette);
}

void TControl::Click() {
  // Runs directly, not inside the dispatcher, so a failure reaches the caller of Click.
  if (OnClick) OnClick(this);
}

void TControl::SetFocus() { widget_->setFocus(Qt::OtherFocusReason); }

void TControl::Fire(const TNotifyEvent& event) {
  if (event) Dispatch([&] { event(this); });
}
