#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gallery/run/run_reporter.h"

namespace handoff {
class TMailFolderLock;
}

// The e-mail gallery is sent by the mail sender, which lives in the hand-off
// folder beside this program and finds everything in its own folder; the
// names both agree on are in handoff/mail_handoff_contract.h.

std::string MailFolder();        // the program folder + "OutMail/"
std::string MailSenderPath();    // the mail sender's program file in it

// The message refusing an e-mail gallery of more pictures than the mail
// sender takes, naming the bound; nothing when the count is within it.
std::optional<std::string> TooManyMailPictures(int pictures);
// The process id of a mail sender that has the hand-off folder open, 0
// while none has.
long MailSenderInFolder();
// The message that a mail sender must be closed before a new e-mail gallery.
std::string MailSenderStillOpen();

// The run's hold on the hand-off folder while it writes the gallery: no
// mail sender has it open meanwhile and no other run writes it. Released
// before the run starts its own mail sender.
class TMailFolderWriting {
 public:
  // Raises Exception, saying why, when the folder is not to be had.
  TMailFolderWriting();
  TMailFolderWriting(TMailFolderWriting&&) noexcept;
  ~TMailFolderWriting();
  // Written: held on for the sender about to start, which shares it.
  void HandOver();

 private:
  std::unique_ptr<handoff::TMailFolderLock> lock_;
};

// Deletes the pictures of an earlier hand-off; other files stay and a file
// that cannot be deleted is left.
void ClearMailFolder();
// Writes the body as index.html in the encoding its head declares.
void WriteMailBody(const std::string& text);
// Starts the mail sender with the number of pictures, without waiting. When
// it cannot be started the user is told where it was looked for.
void StartMailSender(int pictures, TProgramStarter& starter, TRunReporter& reporter);
