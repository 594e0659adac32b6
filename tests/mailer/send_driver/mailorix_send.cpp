// The mail sender as the tests of the whole hand-off run it:
//   mailorix_send <number of pictures> <account name> <recipient>
// presses Send with that account once the window is up, answers every
// message box with OK (printing its text), prints the protocol when the send
// has ended and exits with 0 when the server took the message.

#include <cstdio>
#include <string>
#include <vector>

#include "mailer/mailer_forms.h"
#include "mailer/mailer_program.h"
#include "platform/forms/modal_answerer.h"
#include "platform/messages/application.h"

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
  if (argc != 4) {
    std::fprintf(stderr, "usage: mailorix_send <number of pictures> <account name> <recipient>\n");
    return 2;
  }
  const std::string account = argv[2], recipient = argv[3];
  RunMailerProgram({argv[1]}, [&] { PressSend(account, recipient); });
  std::fflush(stdout);
  return exit_code;
}
