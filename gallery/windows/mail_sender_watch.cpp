#include "gallery/windows/mail_sender_watch.h"

#include <chrono>
#include <optional>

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

std::optional<TMailFolderWriting>& HeldForTheSender() {
  static auto* hold = new std::optional<TMailFolderWriting>;
  return *hold;
}

void LetGoOnceTheSenderHasTheFolder() {
  if (HeldForTheSender() && (!StartedSenderRunning() || MailSenderInFolder() != 0)) HeldForTheSender().reset();
}

}  // namespace

void WatchMailSender(std::shared_ptr<TStartedProgram> sender) {
  Sender() = std::move(sender);
  SetStayOnTopSuspended(MailSenderRunning());
  if (StartedSenderRunning())
    Sender()->OnEnded = [] {
      HeldForTheSender().reset();
      SetStayOnTopSuspended(MailSenderRunning());
      TakeActivationBackFromAnotherProgram();
    };
}

// The one started last may not have taken the folder yet.
bool MailSenderRunning() { return StartedSenderRunning() || MailSenderInFolder() != 0; }

void HoldMailFolderForTheSender(TMailFolderWriting hold) {
  HeldForTheSender().emplace(std::move(hold));
  LetGoOnceTheSenderHasTheFolder();
}

void FollowMailSenders() {
  LetGoOnceTheSenderHasTheFolder();
  // One started meanwhile (by hand, or by another builder) came up under the
  // windows that stayed on top: once it has the keyboard, soon after it
  // came, it comes in front of them. Once the user has gone on, that stands.
  static long coming = 0;
  static std::chrono::steady_clock::time_point coming_until;
  if (!StartedSenderRunning()) {
    const long sender = MailSenderInFolder();
    const bool came_up = sender != 0 && !StayOnTopSuspended();
    // Another sender is watched as one this program started, so that its
    // end gives the windows their place on top back at once.
    WatchMailSender(sender != 0 ? std::make_shared<TStartedProgram>(sender) : nullptr);
    if (came_up) coming = sender, coming_until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  }
  if (coming == 0) return;
  if (std::chrono::steady_clock::now() > coming_until) {
    coming = 0;
  } else if (ProgramActive(coming)) {
    BringProgramToFront(coming);
    coming = 0;
  }
}

bool BringMailSenderToFront() {
  const long sender = StartedSenderRunning() ? Sender()->ProcessId() : MailSenderInFolder();
  return sender != 0 && BringProgramToFront(sender);
}
