#include "platform/forms/message_box.h"

#include <QFontMetrics>
#include <QMessageBox>
#include <QScreen>
#include <algorithm>

#include "platform/forms/dialog_owner.h"
#include "platform/forms/modal_answerer.h"
#include "platform/forms/qt_bridge.h"
#include "platform/forms/widget_application.h"
#include "platform/messages/application.h"

namespace {

// Room for the icon and the buttons that the window manager puts beside the
// title (about 115 pixels in common themes).
constexpr int kTitleBarControls = 160;

// A box wide enough for its whole title beside the window manager's icon
// and buttons: Qt sizes it by the message, and a short message got a title
// cut to a few letters.
class TitledBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  // Qt sizes the box to its message whenever it lays it out (on showing,
  // and again once on the screen): widened after each time.
  bool event(QEvent* event) override {
    const bool done = QMessageBox::event(event);
    if (isVisible()) FitTitle();
    return done;
  }

 private:
  void FitTitle() {
    QFont title_font = font();  // title bars use a bold face
    title_font.setBold(true);
    int needed = QFontMetrics(title_font).horizontalAdvance(windowTitle()) + kTitleBarControls;
    if (const QScreen* on = screen()) needed = std::min(needed, on->availableGeometry().width());
    if (width() < needed) setFixedWidth(needed);
  }
};

QMessageBox::Icon IconOf(unsigned flags) {
  switch (flags & 0xF0) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

}  // namespace

int MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  const unsigned buttons = flags & 0xF;
  if (const auto& answerer = ModalAnswerer()) {
    TModalRequest request;
    request.kind = TModalKind::mkMessageBox;
    request.caption = caption;
    request.text = text;
    request.flags = flags;
    return answerer(request).modal_result;
  }
  EnsureWidgetApplication();
  TitledBox box(IconOf(flags), Q(caption), Q(text), QMessageBox::NoButton, DialogOwner());
  switch (buttons) {
    case MB_OKCANCEL: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MB_YESNOCANCEL: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    case MB_YESNO: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
  }
  switch (ExecAboveOwner(box)) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return buttons == MB_YESNO ? IDNO : buttons == MB_OK ? IDOK : IDCANCEL;
  }
}

void ShowMessage(const std::string& text) { MessageBox(text, Application().Title(), MB_OK); }
