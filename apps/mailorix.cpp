// Mailorix, the mail sender: mailorix [number of pictures]
//
// For tests of the whole hand-off there is one more form:
//   mailorix <number> --send <account name> <recipient>
// which presses Send with that account once the window is up, answers every
// message box with OK (printing its text), prints the protocol when the send
// has ended and exits with 0 when the server took the message.

#include <cstdio>
#include <string>
#include <vector>

#include "mailer/mailer_forms.h"
#include "platform/forms/modal_answerer.h"
#include "platform/forms/widget_application.h"
#include "platform/messages/application.h"
#include "platform/messages/hidden_window.h"

namespace {

int exit_code = 0;

void PressSend(const std::string& account, const std::string& recipient) {
  using namespace mailorix;
  SetModalAnswerer([](const TModalRequest& request) {
    std::printf("%s\n", request.text.c_str());
    TModalAnswer answer;
    answer.modal_result = request.kind == TModalKind::mkForm ? mrCancel : mrOk;
    return answer;
  });
  Form1->OnSendEnded = [](TObject*) {
    for (const std::string& line : Form6->Memo1->Lines().Lines()) std::printf("%s\n", line.c_str());
    exit_code = Form1->Sent() ? 0 : 1;
    Application().Terminate();
  };
  Form1->ComboBox1->SetItemIndex(Form1->ComboBox1->Items().IndexOf(account));
  Form1->Edit1->SetText(recipient);
  Form1->Button2Click(Form1->Button2);
  if (!Form1->Sending()) {
    exit_code = 2;
    Application().Terminate();
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  std::vector<std::string> send;
  if (arguments.size() == 4 && arguments[1] == "--send") {
    send = {arguments[2], arguments[3]};
    arguments.resize(1);
  }
  EnsureWidgetApplication();
  Application().SetTitle("Mailorix");
  mailorix::ProgramArguments = arguments;
  mailorix::CreateMailerWindows();
  if (!send.empty()) {
    // Once the message loop runs, as a click would come.
    const HWND starter = AllocateHiddenWindow([&send](TMessage&) { PressSend(send[0], send[1]); });
    PostMessage(starter, WM_USER, 0, 0);
  }
  RunApplication();
  std::fflush(stdout);
  return exit_code;
}
