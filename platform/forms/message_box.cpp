#include "platform/forms/message_box.h"

#include <QMessageBox>

#include "platform/forms/dialog_owner.h"
#include "platform/forms/modal_answerer.h"
#include "platform/forms/qt_bridge.h"
#include "platform/forms/widget_application.h"
#include "platform/messages/application.h"

namespace {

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
  QMessageBox box(IconOf(flags), Q(caption), Q(text), QMessageBox::NoButton, DialogOwner());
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
