#include "gallery/windows/mail_sender_watch.h"

#include "gallery/run/mail_handoff.h"
#include "platform/forms/form.h"
#include "platform/forms/program_windows.h"
#include "platform/shell/started_program.h"

namespace {

// Never freed: its watch must not outlive the message loop at the end.
std::shared_ptr<TStartedProgram>& Sender() {
  static auto* sender = new std::shared_ptr<TStartedProgram>;
  return *sender;
}

bool StartedSenderRunning() { return Sender() && Sender()->Running(); }

}  // namespace

void WatchMailSender(std::shared_ptr<TStartedProgram> sender) {
  Sender() = std::move(sender);
  SetStayOnTopSuspended(MailSenderRunning());
  if (StartedSenderRunning()) Sender()->OnEnded = [] { SetStayOnTopSuspended(MailSenderRunning()); };
}

// The one started last may not have taken the folder yet.
bool MailSenderRunning() { return StartedSenderRunning() || MailSenderInFolder() != 0; }

void FollowMailSenders() {
  static bool looked = false;
  const bool running = MailSenderRunning();
  // One started meanwhile (by hand, or by another builder) came up under
  // the windows that stayed on top. One found at this program's start stays
  // behind the window the user has just opened.
  const bool came_up_under = running && !StayOnTopSuspended() && looked;
  looked = true;
  SetStayOnTopSuspended(running);
  if (came_up_under) BringMailSenderToFront();
}

bool BringMailSenderToFront() {
  const long sender = StartedSenderRunning() ? Sender()->ProcessId() : MailSenderInFolder();
  return sender != 0 && BringProgramToFront(sender);
}
