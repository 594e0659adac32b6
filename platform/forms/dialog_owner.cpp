#include "platform/forms/dialog_owner.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/forms/form.h"
#include "platform/forms/program_windows.h"
#include "platform/messages/pumped_wait.h"

namespace {

// Program windows, the one that came to the front last at the end.
std::vector<QPointer<QWidget>>& FrontOrder() {
  static std::vector<QPointer<QWidget>> order;
  return order;
}

// How long a program started or a document opened may take to show its
// window; meanwhile the program moves the activation nowhere itself.
constexpr int kOtherProgramMs = 5000;

bool OnRealDisplay() { return QGuiApplication::platformName() != "offscreen"; }

// Counts the windows shown, so a hand-back knows when another window has
// come since.
unsigned windows_shown = 0;
// The window last shown or asked to the front, and when: its activation is
// the program's own doing, however late the window manager grants it.
QPointer<QWidget> window_asked;
QElapsedTimer asked_at;
// When the program last started another program or opened a document,
// whose window takes the activation in its own time.
QElapsedTimer other_program_at;
// When a program window was last hidden while it had the keyboard, or the
// program started last ended: the window manager then gives the keyboard to
// a window of its own choice, and only the first pick after it, within
// this time, is not the user's.
QElapsedTimer hidden_at;
constexpr int kPickAfterHideMs = 1000;
// Counts the activations of program windows.
unsigned activations = 0;
bool AwaitingOtherProgram() { return other_program_at.isValid() && other_program_at.elapsed() < kOtherProgramMs; }

struct HandBack {
  QPointer<QWidget> hidden;
  QPointer<QWidget> target;
  unsigned shown;
  int waits;
};

// The window manager moves the focus off the hidden window in its own time
// (to any window, or to another program's, and then the program has no
// active window): the target is activated once it has, or a while later.
void TryHandBack(const std::shared_ptr<HandBack>& hand_back) {
  const HandBack& h = *hand_back;
  if (!h.target || !h.target->isVisible() || (h.hidden && h.hidden->isVisible()) || h.shown != windows_shown) return;
  if (QApplication::activeModalWidget()) return;  // it keeps the keyboard
  QWidget* active = QApplication::activeWindow();
  if (active == h.target) return;
  if (!active && hand_back->waits-- > 0) {
    QTimer::singleShot(20, [hand_back] { TryHandBack(hand_back); });
    return;
  }
  if (AwaitingOtherProgram()) return;  // the program started lately takes it
  h.target->activateWindow();
}

// The visible program window that came to the front last, but the one given.
QWidget* LatestVisible(const QWidget* but) {
  const auto& order = FrontOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if (*it && *it != but && (*it)->isVisible() && !(*it)->isMinimized()) return *it;
  return nullptr;
}

// When the user last pressed a mouse button or a key in the program; and
// which program window went while it had the keyboard.
class UserInput : public QObject {
 public:
  static bool Within(int milliseconds) {
    static UserInput* input = new UserInput(QCoreApplication::instance());
    return input->last_.isValid() && input->last_.elapsed() < milliseconds;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Hide) {
      NoteWindowEvent(qobject_cast<QWidget*>(watched), event->type());
      return false;
    }
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::KeyPress) return false;
    last_.start();
    hidden_at.invalidate();  // what the window manager picks next may be the user's pick
    // The window clicked or typed in is the one the user works in from now
    // on, at once: a dialog its click opens belongs above it.
    if (auto* widget = qobject_cast<QWidget*>(watched)) {
      QWidget* window = widget->window();
      const auto& order = FrontOrder();
      if (std::find(order.begin(), order.end(), window) != order.end()) NoteWindowInFront(window);
    }
    return false;
  }

 private:
  explicit UserInput(QObject* parent) : QObject(parent) { parent->installEventFilter(this); }
  void NoteWindowEvent(QWidget* widget, QEvent::Type type) {
    if (!widget || !widget->isWindow()) return;
    if (type == QEvent::WindowActivate) {
      last_active_ = widget;
      return;
    }
    // Qt may take the activation off a window as it hides it.
    QWidget* active = QApplication::activeWindow();
    if (widget == active || (!active && widget == last_active_)) hidden_at.start();
  }
  QElapsedTimer last_;
  QPointer<QWidget> last_active_;
};

// Whether this activation is the window manager's first pick after a
// program window went while it had the keyboard.
bool PickAfterHide() {
  const bool after_hide = hidden_at.isValid() && hidden_at.elapsed() < kPickAfterHideMs;
  hidden_at.invalidate();
  return after_hide;
}

}  // namespace

void NoteActivationChange(QWidget* window) {
  if (!window->isActiveWindow()) return;
  ++activations;
  UserInput::Within(0);  // watching from the first window on
  QWidget* front = LatestVisible(nullptr);
  const bool asked = window == window_asked && asked_at.elapsed() < 2000;
  const bool after_hide = PickAfterHide() || KeyboardCameFromAWindowThatWent(window);
  if (AwaitingOtherProgram() && front != window && !asked) return;  // its window comes in front
  // Any other activation is the user's switch, which stands however long
  // it took them (Alt-Tab, a title bar, the task list).
  if (!front || front == window || asked || !after_hide) {
    NoteWindowInFront(window);
    return;
  }
  // The window manager hands the activation to any window of the program
  // when a window goes, another program's too (to one hidden under the main
  // window that stays on top): the window in front takes it back, unless
  // the user clicked or typed into the one activated (just before or after).
  QTimer::singleShot(150, [picked = QPointer<QWidget>(window), front = QPointer<QWidget>(front), n = activations] {
    if (!picked || !picked->isActiveWindow() || n != activations) return;  // the user has switched since
    if (UserInput::Within(400) || !front || !front->isVisible() || front->isMinimized())
      NoteWindowInFront(picked);
    else
      front->activateWindow();
  });
}

void NoteWindowInFront(QWidget* window) {
  auto& order = FrontOrder();
  std::erase_if(order, [window](const QPointer<QWidget>& w) { return !w || w == window; });
  order.push_back(window);
}

void NoteWindowShown(QWidget* window) {
  ++windows_shown;
  window_asked = window;
  asked_at.start();
  NoteWindowInFront(window);
}

void HandActivationBack(QWidget* hidden) {
  QWidget* target = LatestVisible(hidden);
  if (!target) return;
  auto hand_back = std::make_shared<HandBack>(HandBack{hidden, target, windows_shown, 15});
  QTimer::singleShot(0, [hand_back] { TryHandBack(hand_back); });
}

QWidget* DialogOwner() {
  QWidget* latest = nullptr;
  const auto& order = FrontOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    QWidget* window = *it;
    if (!window || !window->isVisible()) continue;
    if (window->windowFlags() & Qt::WindowStaysOnTopHint) return window;
    if (!latest) latest = window;
  }
  return latest;
}

void ReturnFocusTo(QWidget* owner) {
  if (!owner || !owner->isVisible() || !OnRealDisplay()) return;
  // The window manager takes the focus off the hidden window in its own
  // time; asked before that, it hands the owner's activation on to the
  // modal window it still knows, and then the focus lands elsewhere.
  PumpedWait([] { return QApplication::activeWindow() != nullptr; }, 300);
  owner->activateWindow();
}

int ExecAboveOwner(QDialog& dialog) {
  QWidget* owner = dialog.parentWidget();
  // Above an owner that stays on top, the dialog has to stay on top too.
  if (owner && (owner->windowFlags() & Qt::WindowStaysOnTopHint)) dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setResult(QDialog::Rejected);
  dialog.show();
  if (OnRealDisplay()) {
    dialog.raise();
    dialog.activateWindow();
  }
  // Not QDialog::exec: its nested loop ignores the program's end and, once
  // anything asked Qt's application to quit, returns at once for good.
  PumpedWait([&dialog] { return !dialog.isVisible(); }, 0);
  if (dialog.isVisible()) dialog.reject();
  if (owner && owner->isVisible() && OnRealDisplay()) owner->activateWindow();
  return dialog.result();
}

void LeaveActivationToAnotherProgram() { other_program_at.start(); }

void TakeActivationBackFromAnotherProgram() {
  other_program_at.invalidate();
  // The window manager may have picked a window of this program as the
  // other one's went, before its end was known here, or picks one next.
  QWidget* front = LatestVisible(nullptr);
  QWidget* active = QApplication::activeWindow();
  if (front && active && active != front && !QApplication::activeModalWidget())
    front->activateWindow();
  else
    hidden_at.start();
}
