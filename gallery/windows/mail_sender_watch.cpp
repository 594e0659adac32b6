#include "gallery/windows/mail_sender_watch.h"

#include "platform/forms/form.h"
#include "platform/forms/program_windows.h"
#include "platform/shell/started_program.h"

namespace {

// Never freed: its watch must not outlive the message loop at the end.
std::shared_ptr<TStartedProgram>& Sender() {
  static auto* sender = new std::shared_ptr<TStartedProgram>;
  return *sender;
}

}  // namespace

void WatchMailSender(std::shared_ptr<TStartedProgram> sender) {
  Sender() = std::move(sender);
  const bool running = MailSenderRunning();
  SetStayOnTopSuspended(running);
  if (running)
    Sender()->OnEnded = [] {
      SetStayOnTopSuspended(false);
      TakeActivationBackFromAnotherProgram();
    };
}

bool MailSenderRunning() { return Sender() && Sender()->Running(); }

bool BringMailSenderToFront() { return MailSenderRunning() && BringProgramToFront(Sender()->ProcessId()); }
