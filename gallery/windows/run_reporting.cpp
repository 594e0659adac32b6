/*
 * Implements the build run's reporter and program starter for the desktop. Messages go to a
 * message box, and the mail sender is started through the shell and then handed to the watcher.
 */
#include "gallery/windows/run_reporting.h"

#include "gallery/windows/mail_sender_watch.h"
#include "platform/forms/form.h"
#include "platform/forms/message_box.h"
#include "platform/shell/shell.h"

void TMessageBoxReporter::Message(const std::string& text) { ShowMessage(text); }

bool TShellStarter::Start(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& folder) {
  std::shared_ptr<TStartedProgram> started = StartProgram(program, arguments, folder);
  // A failed start returns false before activation is yielded or anything is watched.
  if (!started) return false;
  LeaveActivationToAnotherProgram();
  WatchMailSender(std::move(started));
  return true;
}
