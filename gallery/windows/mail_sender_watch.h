#pragma once

#include <memory>

#include "gallery/run/mail_handoff.h"

class TStartedProgram;  // platform/shell/started_program.h

// The mail senders on the hand-off folder: the one this program started
// last, and any other that has the folder open (left from another builder,
// or started by hand). A sender holds the mail body and reads the thumbnails
// when its Send is clicked, so no run may rewrite the folder meanwhile; and
// meanwhile no window of this program stays on top, so the sender's windows
// and notices can come in front of them.
// When it ends, the keyboard comes back to the window in front, wherever
// the window manager put it.
void WatchMailSender(std::shared_ptr<TStartedProgram> sender);
bool MailSenderRunning();
// The run's hold on the folder, kept until the sender this program started
// has taken the folder, or has ended.
void HoldMailFolderForTheSender(TMailFolderWriting hold);
// Polled by the main window's timer: stay-on-top given up while a sender
// runs, taken back once none does; a sender that came up meanwhile with the
// keyboard under this program's windows is brought to the front.
void FollowMailSenders();
// Brings its top-most window to the front; false when it shows none.
bool BringMailSenderToFront();
