/*
 * Builds the class library's push buttons, check boxes and radio buttons on Qt widgets, using the
 * class library's keyboard and grouping rules instead of Qt's. Widget signals reach the controls'
 * Click and OnClick through Dispatch or Fire. SetChecked blocks the widget's signals and calls
 * Click itself, so a change made from code is not reported twice. Default and Cancel keys are
 * window shortcuts owned by the button widget and are found again by their object names "default"
 * and "cancel". TButton::Click hands a modal result other than mrNone to the nearest enclosing
 * form.
 */
#include "platform/forms/buttons.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QKeySequence>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>

#include "platform/forms/form.h"
#include "platform/forms/qt_bridge.h"
#include "platform/forms/widget_application.h"
#include "platform/messages/dispatcher.h"

namespace {

// Qt groups radio buttons over all descendants of a parent; the window
// system grouped the direct children alone, so the group is kept here. A
// click by the user checks a radio button and never unchecks it.
class Radio : public QRadioButton {
 public:
  // Qt's own exclusivity is switched off, so only UncheckSiblings, which looks at direct children
  // alone, ever unchecks a radio button.
  Radio() { setAutoExclusive(false); }
  void UncheckSiblings() {
    if (!parentWidget()) return;
    for (auto* other : parentWidget()->findChildren<Radio*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (other == this) continue;
      // The blocker keeps each sibling's toggled signal from reaching its handler, so unchecking a
      // sibling raises no click for it.
      QSignalBlocker quiet(other);
      other->setChecked(false);
    }
  }

 protected:
  // A click on a button that is already checked leaves it checked, instead of toggling it as Qt
  // would.
  void nextCheckState() override { setChecked(true); }
};

bool IsReturn(const QKeyEvent* key) {
  // Only the keypad modifier is allowed, so Enter on the number pad counts but Shift+Return does
  // not.
  return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & ~Qt::KeypadModifier);
}

// A button with the focus is pressed by Return as by Space, before the
// window's Default button would take the key.
class PushButton : public QPushButton {
 protected:
  bool event(QEvent* e) override {
    // Accepting the override makes Qt deliver Return to keyPressEvent rather than to a window
    // shortcut such as the Default button's.
    if (e->type() == QEvent::ShortcutOverride && IsReturn(static_cast<QKeyEvent*>(e))) {
      e->accept();
      return true;
    }
    return QPushButton::event(e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (!IsReturn(e)) return QPushButton::keyPressEvent(e);
    // Holding Return down clicks only once.
    if (!e->isAutoRepeat()) click();
  }
};

// The key that clicks a Default or Cancel button: a shortcut of the
// button's window, named so that it can be taken away again.
void SetButtonKey(TButton& button, const char* name, const QList<QKeySequence>& keys, bool on) {
  QWidget* widget = button.Widget();
  // The old shortcut is deleted by name first, so repeated calls never stack two shortcuts on the
  // same button.
  delete widget->findChild<QShortcut*>(name, Qt::FindDirectChildrenOnly);
  if (!on) return;
  auto* shortcut = new QShortcut(widget);
  shortcut->setObjectName(name);
  shortcut->setKeys(keys);
  shortcut->setContext(Qt::WindowShortcut);
  QObject::connect(shortcut, &QShortcut::activated, [&button, widget] {
    // The key of a disabled or hidden button does nothing. Otherwise the click is dispatched the
    // same way as a mouse click.
    if (widget->isEnabled() && widget->isVisible()) Dispatch([&button] { button.Click(); });
  });
}

}  // namespace

QWidget* DefaultButtonOf(const QWidget* window) {
  QWidget* default_button = nullptr;
  for (auto* key : window->findChildren<QShortcut*>("default"))
    if (auto* button = key->parentWidget(); button->isEnabled() && button->isVisibleTo(window)) default_button = button;
  return default_button;
}

TForm* GetParentForm(const TControl* control) {
  for (TWinControl* p = control->Parent(); p; p = p->Parent())
    if (auto* form = dynamic_cast<TForm*>(p)) return form;
  return nullptr;
}

TButton::TButton(TComponent* owner) : TControl(owner, MakeWidget<PushButton>()) {
  SetClicksFromWidget();
  QObject::connect(static_cast<QPushButton*>(Widget()), &QPushButton::clicked, [this] { Dispatch([this] { Click(); }); });
}

void TButton::SetCaption(const std::string& value) {
  TControl::SetCaption(value);
  static_cast<QPushButton*>(Widget())->setText(Q(value));
}

void TButton::SetDefault(bool value) {
  default_ = value;
  SetButtonKey(*this, "default", {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}, value);
}

void TButton::SetCancel(bool value) {
  cancel_ = value;
  SetButtonKey(*this, "cancel", {QKeySequence(Qt::Key_Escape)}, value);
}

void TButton::Click() {
  // The form's modal result is set before TControl::Click, so a click handler already sees it.
  if (modal_result_ != mrNone)
    if (TForm* form = GetParentForm(this)) form->SetModalResult(modal_result_);
  TControl::Click();
}

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner), glyph_(std::make_unique<TBitmap>()) {
  glyph_->OnChange = [this](TGraphic& glyph) {
    auto* button = static_cast<QPushButton*>(Widget());
    const QPixmap pixmap = PixmapOf(glyph);
    button->setIcon(pixmap);
    button->setIconSize(pixmap.size());
  };
}

TBitBtn::~TBitBtn() = default;

TCheckBox::TCheckBox(TComponent* owner) : TControl(owner, MakeWidget<QCheckBox>()) {
  SetClicksFromWidget();
  QObject::connect(static_cast<QCheckBox*>(Widget()), &QCheckBox::toggled, [this](bool) { Fire(OnClick); });
}

void TCheckBox::SetCaption(const std::string& value) {
  TControl::SetCaption(value);
  static_cast<QCheckBox*>(Widget())->setText(Q(value));
}

bool TCheckBox::Checked() const { return static_cast<QCheckBox*>(Widget())->isChecked(); }

void TCheckBox::SetChecked(bool value) {
  auto* box = static_cast<QCheckBox*>(Widget());
  // An unchanged value returns early and raises no click.
  if (box->isChecked() == value) return;
  {
    QSignalBlocker quiet(box);
    box->setChecked(value);
  }
  Click();
}

TRadioButton::TRadioButton(TComponent* owner) : TControl(owner, MakeWidget<Radio>()) {
  SetClicksFromWidget();
  auto* radio = static_cast<Radio*>(Widget());
  QObject::connect(radio, &QRadioButton::toggled, [this, radio](bool on) {
    if (!on) return;
    radio->UncheckSiblings();
    Fire(OnClick);
  });
}

void TRadioButton::SetCaption(const std::string& value) {
  TControl::SetCaption(value);
  static_cast<QRadioButton*>(Widget())->setText(Q(value));
}

bool TRadioButton::Checked() const { return static_cast<QRadioButton*>(Widget())->isChecked(); }

void TRadioButton::SetChecked(bool value) {
  auto* radio = static_cast<Radio*>(Widget());
  if (radio->isChecked() == value) return;
  {
    QSignalBlocker quiet(radio);
    radio->setChecked(value);
  }
  // Unchecking from code leaves the siblings alone and raises no click.
  if (!value) return;
  radio->UncheckSiblings();
  Click();
}
