#include "platform/forms/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMargins>
#include <QMenuBar>
#include <QMetaObject>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <QWidget>
#include <algorithm>
#include <set>

#include "platform/forms/dialog_owner.h"
#include "platform/forms/menus.h"
#include "platform/forms/modal_answerer.h"
#include "platform/forms/opening_focus.h"
#include "platform/forms/qt_bridge.h"
#include "platform/forms/widget_application.h"
#include "platform/messages/application.h"
#include "platform/messages/dispatcher.h"
#include "platform/messages/pumped_wait.h"

namespace {

TForm* main_form = nullptr;
bool stay_on_top_suspended = false;

// Every form, so a suspension of staying on top reaches them all.
std::set<TForm*>& AllForms() {
  static std::set<TForm*> forms;
  return forms;
}

// The top-level window: closing it from its frame goes through TForm::Close,
// and resizing it lays out the menu bar and the client area.
class FormWindow : public QWidget {
 public:
  std::function<void()> on_close;
  std::function<void()> on_resize;
  bool close_on_escape = false;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // Escape reaches the window when no control and no Cancel button took it.
    if (close_on_escape && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
      if (on_close) Dispatch(on_close);
      return;
    }
    QWidget::keyPressEvent(event);
  }
  void closeEvent(QCloseEvent* event) override {
    event->ignore();  // Close decides whether the window goes
    if (on_close) Dispatch(on_close);
  }
  void resizeEvent(QResizeEvent*) override {
    if (on_resize) on_resize();
  }
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::ActivationChange) NoteActivationChange(this);
    QWidget::changeEvent(event);
  }
};

// The client area takes the mouse, so a click there is the form's alone.
class ClientArea : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void mousePressEvent(QMouseEvent* e) override { e->accept(); }
  void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
  void mouseMoveEvent(QMouseEvent* e) override { e->accept(); }
};

// The margins the window manager draws around the window: known once it
// has been on the screen; before that those of another framed window of the
// program that is (the window manager frames them alike), or none.
QMargins FrameMargins(const QWidget* window) {
  const auto margins = [](const QWidget* w) {
    const QRect frame = w->frameGeometry(), client = w->geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
  };
  if (window->windowFlags() & Qt::FramelessWindowHint) return {};
  if (!margins(window).isNull()) return margins(window);
  for (const QWidget* other : QApplication::topLevelWidgets())
    if (other->isVisible() && !(other->windowFlags() & Qt::FramelessWindowHint) && !margins(other).isNull())
      return margins(other);
  return {};
}

int MenuBarHeight(const QWidget* window) {
  auto* bar = window->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
  return bar ? bar->sizeHint().height() : 0;
}

}  // namespace

TForm::TForm(TComponent* owner) : TWinControl(owner, MakeWidget<FormWindow>()) {
  auto* window = static_cast<FormWindow*>(Widget());
  client_ = new ClientArea(window);
  client_->setMouseTracking(true);
  window->on_close = [this] { Close(); };
  window->on_resize = [this] {
    QWidget* w = Widget();
    const int menu = MenuBarHeight(w);
    if (auto* bar = w->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly)) bar->setGeometry(0, 0, w->width(), menu);
    client_->setGeometry(0, menu, w->width(), std::max(0, w->height() - menu));
  };
  WatchWidget(client_);
  if (Parent()) SetParent(nullptr);  // a form owned by a form is still a window
  TControl::SetVisible(false);
  ApplyWindowFlags();
  AllForms().insert(this);
}

TForm::~TForm() {
  AllForms().erase(this);
  if (main_form == this) main_form = nullptr;
  if (menu_) menu_->Bar()->setParent(nullptr);  // the menu frees its bar itself
  DestroyComponents();
}

std::string TForm::Caption() const { return S(Widget()->windowTitle()); }

void TForm::SetCaption(const std::string& value) { Widget()->setWindowTitle(Q(value)); }

int TForm::ClientWidth() const { return Width(); }
int TForm::ClientHeight() const { return Height() - MenuBarHeight(Widget()); }
void TForm::SetClientWidth(int value) { SetWidth(value); }
void TForm::SetClientHeight(int value) { SetHeight(value + MenuBarHeight(Widget())); }

void TForm::SetBounds(int left, int top, int width, int height) {
  // A window moved to a point has its frame there: the window manager puts
  // the title bar at the point, not above it (off the screen at the top).
  QWidget* w = Widget();
  w->resize(std::max(0, width), std::max(0, height));
  w->move(left, top);
}

void TForm::SetBorderStyle(TFormBorderStyle value) {
  border_style_ = value;
  ApplyWindowFlags();
}

void TForm::SetBorderIcons(TBorderIcons value) {
  border_icons_ = value;
  ApplyWindowFlags();
}

void TForm::SetFormStyle(TFormStyle value) {
  form_style_ = value;
  ApplyWindowFlags();
}

void TForm::ApplyWindowFlags() {
  Qt::WindowFlags flags;
  switch (border_style_) {
    case bsDialog: flags = Qt::Dialog; break;
    case bsToolWindow:
    case bsSizeToolWin: flags = Qt::Tool; break;
    default: flags = Qt::Window; break;
  }
  if (border_style_ == bsNone) {
    flags |= Qt::FramelessWindowHint;
  } else {
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (border_icons_ & biSystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (border_icons_ & biMinimize) flags |= Qt::WindowMinimizeButtonHint;
    if ((border_icons_ & biMaximize) && (border_style_ == bsSizeable || border_style_ == bsSizeToolWin))
      flags |= Qt::WindowMaximizeButtonHint;
  }
  if (form_style_ == fsStayOnTop && !stay_on_top_suspended) flags |= Qt::WindowStaysOnTopHint;
  QWidget* w = Widget();
  if (w->windowFlags() == flags) return;
  if (w->isVisible() && w->windowHandle()) {
    // setWindowFlags would hide the window and show it anew, elsewhere in
    // the stacking order and without the focus.
    const bool leaves_top = (w->windowFlags() & Qt::WindowStaysOnTopHint) && !(flags & Qt::WindowStaysOnTopHint);
    w->overrideWindowFlags(flags);
    w->windowHandle()->setFlags(flags);
    // Among the ordinary windows it goes to the top, not under the
    // program's own windows it stood over.
    if (leaves_top) w->raise();
    return;
  }
  w->setWindowFlags(flags);  // hides the window
  if (Visible()) w->show();
}

void SetStayOnTopSuspended(bool suspended) {
  if (suspended == stay_on_top_suspended) return;
  stay_on_top_suspended = suspended;
  for (TForm* form : AllForms())
    if (form->FormStyle() == fsStayOnTop) form->ApplyWindowFlags();
}

bool StayOnTopSuspended() { return stay_on_top_suspended; }

void TForm::SetCloseOnEscape(bool value) {
  close_on_escape_ = value;
  static_cast<FormWindow*>(Widget())->close_on_escape = value;
}

void TForm::SetMenu(TMainMenu* menu) {
  menu_ = menu;
  if (menu) {
    menu->Bar()->setParent(Widget());
    menu->Bar()->show();
  }
  SetBounds(Left(), Top(), Width(), Height());
  QResizeEvent resize(Widget()->size(), Widget()->size());
  QApplication::sendEvent(Widget(), &resize);
}

void TForm::PlaceOnScreen() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QSize frame = Widget()->size().grownBy(FrameMargins(Widget()));
  int left = Left(), top = Top();
  if (position_ == poScreenCenter) {
    left = area.x() + (area.width() - frame.width()) / 2;
    top = area.y() + (area.height() - frame.height()) / 2;
  }
  // The whole frame on the screen, so the title bar can be reached with
  // the mouse; a window larger than the screen keeps its top left corner.
  left = std::max(area.left(), std::min(left, area.left() + area.width() - frame.width()));
  top = std::max(area.top(), std::min(top, area.top() + area.height() - frame.height()));
  if (left != Left() || top != Top()) SetBounds(left, top, Width(), Height());
}

void TForm::KeepAbovePopupParent() {
  if (!popup_parent_) return;  // a window parented in Qt keeps the owner Qt gave it
  QWidget* w = Widget();
  QWidget* parent = popup_parent_->Widget();
  w->winId();  // the window exists before it is mapped
  // A parent that is not shown leaves the window to the window manager.
  w->windowHandle()->setTransientParent(parent->isVisible() ? parent->windowHandle() : nullptr);
}

void TForm::SetVisible(bool value) {
  const bool showing = value && !Visible();
  if (showing) PlaceOnScreen();
  QWidget* w = Widget();
  const bool fixed = border_style_ == bsSingle || border_style_ == bsDialog || border_style_ == bsToolWindow;
  if (showing && fixed) w->setFixedSize(w->size());
  if (showing) KeepAbovePopupParent();
  if (showing) FocusOnOpening(w);
  // A modal form hands the focus back itself once its wait is over.
  const bool hiding = !value && Visible();
  const bool hand_back = hiding && w->isActiveWindow() && !in_modal_;
  TControl::SetVisible(value);
  // The next opening starts from the first field, not from where this one
  // left the keyboard (nor where Qt moves it when that control is disabled).
  if (hiding)
    if (QWidget* focus = w->focusWidget()) focus->clearFocus();
  if (hand_back) HandActivationBack(w);
  if (!value) return;
  // A minimised window comes back as it was before.
  if (w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
  NoteWindowShown(w);
  if (QGuiApplication::platformName() != "offscreen") {  // which cannot raise windows
    w->raise();
    w->activateWindow();
  }
  if (showing && OnShow) OnShow(this);
}

TModalResult TForm::ShowModal() {
  in_modal_ = true;
  struct ModalEnd {
    TForm* form;
    ~ModalEnd() { form->in_modal_ = false; }
  } end{this};
  TCloseAction action = caHide;
  do {  // OnClose saying caNone keeps the form up
    modal_result_ = mrNone;
    if (const auto& answerer = ModalAnswerer())
      AskAnswerer(answerer);
    else
      WaitModally();
    if (modal_result_ == mrNone) modal_result_ = mrCancel;
    action = caHide;
    if (OnClose) OnClose(this, action);
  } while (action == caNone && !Application().Terminated());
  if (action == caFree) FreeLater();
  return modal_result_;
}

void TForm::AskAnswerer(const TModalAnswerer& answerer) {
  if (OnShow) OnShow(this);
  TModalRequest request;
  request.kind = TModalKind::mkForm;
  request.form = this;
  request.caption = Caption();
  const TModalResult answer = answerer(request).modal_result;
  if (answer != mrNone) modal_result_ = answer;
}

void TForm::WaitModally() {
  // Hidden and modeless again however the wait ends, a failure included,
  // and the focus back with the window it was shown over: the window
  // manager would hand it to any window, one hidden under the main window
  // that stays on top among them.
  struct Restore {
    TForm* form;
    QPointer<QWidget> owner;  // may go while the form waits
    ~Restore() {
      form->Hide();
      form->Widget()->setWindowModality(Qt::NonModal);
      ReturnFocusTo(owner);
    }
  };
  Widget()->setWindowModality(Qt::ApplicationModal);
  Restore restore{this, DialogOwner()};
  Show();
  PumpedWait([this] { return modal_result_ != mrNone || !Widget()->isVisible(); }, 0);
}

void TForm::FreeLater() {
  Hide();
  // The queued delete is tied to the form's window: an owner that frees the
  // form first leaves nothing behind that would delete it twice.
  QPointer<QWidget> window = Widget();
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [this, window] { if (window) delete this; }, Qt::QueuedConnection);
}

void TForm::Close() {
  if (in_modal_) {
    modal_result_ = mrCancel;
    return;
  }
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  if (action == caNone) return;
  if (this == main_form) {
    Hide();
    Application().Terminate();
  } else if (action == caFree) {
    FreeLater();
  } else if (action == caMinimize) {
    Widget()->showMinimized();
  } else {
    Hide();
  }
}

void TForm::DoCreate() {
  if (OnCreate) OnCreate(this);
}

TForm* MainForm() { return main_form; }
void SetMainForm(TForm* form) { main_form = form; }

void RunApplication() {
  if (main_form) main_form->Show();
  Application().Run();
}
