/*
 * Builds three range controls on Qt widgets. TUpDown keeps its own min, max and position, writes
 * the position into an associated edit and steps from the edit's number, with ArrowKeys turning
 * that edit's Up and Down keys into arrow clicks. TTrackBar keeps its values in the QSlider and
 * reports changes through OnChange, while TProgressBar keeps its own values and mirrors them onto
 * a QProgressBar.
 */
#include "platform/forms/range_controls.h"

#include <QKeyEvent>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/core/convert.h"
#include "platform/forms/edits.h"
#include "platform/forms/widget_application.h"
#include "platform/messages/dispatcher.h"

namespace {

QWidget* MakeArrows() {
  EnsureWidgetApplication();
  auto* box = new QWidget;
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The up arrow is added first; the constructor relies on this order when it wires buttons[0] and
  // buttons[1].
  for (auto arrow : {Qt::UpArrow, Qt::DownArrow}) {
    auto* button = new QToolButton(box);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);  // the edit's own Up and Down keys press them
    button->setAutoRepeat(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(button);
  }
  box->resize(17, 22);
  return box;
}

// Accepts its bounds in either order, unlike std::clamp: Bounded(-3, 10, 0) gives 0.
int Bounded(int value, int a, int b) { return std::clamp(value, std::min(a, b), std::max(a, b)); }

// The associated edit's Up and Down keys press the arrows of an enabled
// up-down.
class ArrowKeys : public QObject {
 public:
  // Parented to the up-down's widget, so Qt deletes the filter along with it.
  explicit ArrowKeys(TUpDown* updown) : QObject(updown->Widget()), updown_(updown) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !updown_->Widget()->isEnabled()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // With any modifier other than the keypad's, or any other key, the edit handles the key
    // itself; a key taken here returns true and never reaches the edit.
    if (key->modifiers() & ~Qt::KeypadModifier || (key->key() != Qt::Key_Up && key->key() != Qt::Key_Down))
      return false;
    const TUDBtnType button = key->key() == Qt::Key_Up ? btNext : btPrev;
    Dispatch([this, button] { updown_->ClickButton(button); });
    return true;
  }

 private:
  TUpDown* updown_;
};

}  // namespace

TUpDown::TUpDown(TComponent* owner) : TControl(owner, MakeArrows()), arrow_keys_(new ArrowKeys(this)) {
  SetClicksFromWidget();
  const auto buttons = Widget()->findChildren<QToolButton*>();
  QObject::connect(buttons[0], &QToolButton::clicked, [this] { Dispatch([this] { ClickButton(btNext); }); });
  QObject::connect(buttons[1], &QToolButton::clicked, [this] { Dispatch([this] { ClickButton(btPrev); }); });
}

// Re-clamps the current position into the new range, which also rewrites the edit.
void TUpDown::SetMin(int value) {
  min_ = value;
  SetPosition(position_);
}

void TUpDown::SetMax(int value) {
  max_ = value;
  SetPosition(position_);
}

void TUpDown::SetPosition(int value) {
  position_ = Bounded(value, min_, max_);
  if (associate_) associate_->SetText(IntToStr(position_));
}

void TUpDown::SetAssociate(TEdit* edit) {
  if (associate_) associate_->Widget()->removeEventFilter(arrow_keys_);
  associate_ = edit;
  if (!edit) return;
  edit->Widget()->installEventFilter(arrow_keys_);
  // An edit at left 10 and 100 wide, next to arrows 17 wide, becomes 83 wide, and the arrows sit
  // at left 93 with the edit's top and height.
  if (edit->Parent() != Parent()) SetParent(edit->Parent());
  edit->SetWidth(edit->Width() - Width());
  SetBounds(edit->Left() + edit->Width(), edit->Top(), Width(), edit->Height());
  SetPosition(position_);
}

void TUpDown::ClickButton(TUDBtnType button) {
  // Text that is not a number falls back to the current position. With min 0, max 10, increment 3
  // and the edit showing 9, Next gives 12, which is clamped to 10.
  if (associate_) position_ = Bounded(StrToIntDef(associate_->Text(), position_), min_, max_);
  SetPosition(position_ + (button == btNext ? increment_ : -increment_));
  if (OnClick) OnClick(this, button);
}

TTrackBar::TTrackBar(TComponent* owner) : TControl(owner, MakeWidget<QSlider>()) {
  auto* slider = static_cast<QSlider*>(Widget());
  slider->setOrientation(Qt::Horizontal);
  slider->setRange(0, 10);
  slider->setTickPosition(QSlider::TicksBelow);
  slider->setTickInterval(1);
  QObject::connect(slider, &QSlider::valueChanged, [this](int) { Fire(OnChange); });
}

int TTrackBar::Min() const { return static_cast<QSlider*>(Widget())->minimum(); }
int TTrackBar::Max() const { return static_cast<QSlider*>(Widget())->maximum(); }
int TTrackBar::Position() const { return static_cast<QSlider*>(Widget())->value(); }

void TTrackBar::SetMin(int value) {
  // A range change may move the value; signals are blocked so that this gives no OnChange.
  QSignalBlocker quiet(Widget());
  static_cast<QSlider*>(Widget())->setMinimum(value);
}

void TTrackBar::SetMax(int value) {
  QSignalBlocker quiet(Widget());
  static_cast<QSlider*>(Widget())->setMaximum(value);
}

void TTrackBar::SetPosition(int value) {
  auto* slider = static_cast<QSlider*>(Widget());
  const int before = slider->value();
  {
    QSignalBlocker quiet(slider);
    slider->setValue(value);
  }
  // OnChange fires only when the slider's clamped value really moved, so setting a position beyond
  // Max while already at Max fires nothing.
  if (slider->value() != before && OnChange) OnChange(this);
}

int TTrackBar::LineSize() const { return static_cast<QSlider*>(Widget())->singleStep(); }
void TTrackBar::SetLineSize(int value) { static_cast<QSlider*>(Widget())->setSingleStep(value); }
int TTrackBar::Frequency() const { return static_cast<QSlider*>(Widget())->tickInterval(); }
void TTrackBar::SetFrequency(int value) { static_cast<QSlider*>(Widget())->setTickInterval(value); }

TProgressBar::TProgressBar(TComponent* owner) : TControl(owner, MakeWidget<QProgressBar>()) {
  static_cast<QProgressBar*>(Widget())->setTextVisible(false);
  ApplyRange();
}

void TProgressBar::SetMin(int value) {
  min_ = value;
  ApplyRange();
}

void TProgressBar::SetMax(int value) {
  max_ = value;
  ApplyRange();
}

void TProgressBar::SetPosition(int value) {
  // The upper bound is never below min_, so with Min 50 and Max 20 the position is 50.
  position_ = std::clamp(value, min_, std::max(min_, max_));
  ApplyRange();
}

void TProgressBar::ApplyRange() {
  // Clamped again here, since a new Min or Max can leave the old position outside the range.
  position_ = std::clamp(position_, min_, std::max(min_, max_));
  auto* bar = static_cast<QProgressBar*>(Widget());
  // Qt draws an equal minimum and maximum as a busy bar.
  bar->setRange(min_, std::max(max_, min_ + 1));
  bar->setValue(position_);
}
