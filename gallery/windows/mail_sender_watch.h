#pragma once

#include <memory>

class TStartedProgram;  // platform/shell/started_program.h

// The mail sender this program started last, while it runs. It holds the
// mail body and reads the thumbnails when its Send is clicked, so no run may
// rewrite the hand-off folder meanwhile; and meanwhile no window of this
// program stays on top, so the sender's windows and notices can come in
// front of them. When it ends, the keyboard comes back to the window in
// front, wherever the window manager put it.
void WatchMailSender(std::shared_ptr<TStartedProgram> sender);
bool MailSenderRunning();
// Brings its top-most window to the front; false when it shows none.
bool BringMailSenderToFront();
