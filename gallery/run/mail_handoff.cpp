/*
 * Locates the hand-off folder and mail sender beside the program, guards writing into the folder
 * with TMailFolderWriting, clears and fills the folder, and starts the sender. ClearMailFolder,
 * WriteMailBody and StartMailSender take no hold themselves, so a caller that wants the guard
 * keeps a TMailFolderWriting alive around them. A sender that cannot be started is reported to the
 * user, not raised.
 */
#include "gallery/run/mail_handoff.h"

#include "gallery/common/language.h"
#include "gallery/run/html_file.h"
#include "handoff/mail_folder_lock.h"
#include "handoff/mail_handoff_contract.h"
#include "platform/core/app_path.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"

std::string MailFolder() { return handoff::MailFolderIn(AppPath()); }

std::string MailSenderPath() { return handoff::SenderProgramIn(MailFolder()); }

std::optional<std::string> TooManyMailPictures(int pictures) {
  // A count equal to kMaxPictures is still accepted.
  if (pictures <= handoff::kMaxPictures) return std::nullopt;
  const std::string bound = std::to_string(handoff::kMaxPictures), count = std::to_string(pictures);
  return InLanguage("Eine E-Mail Galerie kann höchstens " + bound + " Bilder haben, die Liste hat " + count +
                        ".\nBitte entfernen Sie Bilder aus der Liste oder wählen Sie eine andere Galerie.",
                    "An e-mail gallery can hold at most " + bound + " pictures; the list has " + count +
                        ".\nPlease remove pictures from the list or choose another kind of gallery.");
}

long MailSenderInFolder() {
  const handoff::TFolderHolder holder = handoff::MailFolderHolder(MailFolder());
  // Any holder that is not a sender, or no holder at all, gives 0.
  return holder.kind == handoff::TFolderHolder::fhSender ? holder.sender_process_id : 0;
}

std::string MailSenderStillOpen() {
  return InLanguage("Das Mail-Programm ist noch geöffnet. Bitte schließen Sie es zuerst; erst dann kann "
                    "eine neue E-Mail Galerie erstellt werden.",
                    "The mail sender is still open. Please close it first; only then can a new e-mail "
                    "gallery be made.");
}

// The folder is created after the lock object exists and before HoldAlone is tried; if the
// constructor throws, lock_ is destroyed with it.
TMailFolderWriting::TMailFolderWriting() : lock_(std::make_unique<handoff::TMailFolderLock>(MailFolder())) {
  ForceDirectories(MailFolder());
  if (lock_->HoldAlone()) return;
  // A refused hold is blamed on an open mail sender when one is found, otherwise on another run.
  if (MailSenderInFolder() != 0) throw Exception(MailSenderStillOpen());
  throw Exception(InLanguage(
      "Ein anderes Galerie-Programm schreibt gerade eine E-Mail Galerie in den Ordner " + MailFolder() +
          ". Bitte versuchen Sie es gleich noch einmal.",
      "Another gallery builder is writing an e-mail gallery into the folder " + MailFolder() +
          " right now. Please try again in a moment."));
}

// Defined here, where TMailFolderLock is complete, because the unique_ptr needs the full type to
// destroy it.
TMailFolderWriting::TMailFolderWriting(TMailFolderWriting&&) noexcept = default;
TMailFolderWriting::~TMailFolderWriting() = default;

void TMailFolderWriting::HandOver() { lock_->HandOver(); }

void ClearMailFolder() {
  const std::string folder = MailFolder();
  // Only .gif and .jpg files are removed; DeleteFile's result is not checked.
  for (const std::string& name : FindFiles(folder, "*.gif;*.jpg")) DeleteFile(folder + name);
  // A body left from an earlier run would point at thumbnails just deleted.
  DeleteFile(handoff::BodyFileIn(folder));
}

void WriteMailBody(const std::string& text) {
  WriteHtmlFile(handoff::BodyFileIn(MailFolder()), text);
}

void StartMailSender(int pictures, TProgramStarter& starter, TRunReporter& reporter) {
  const std::string program = MailSenderPath();
  // On failure the user gets a message and the built gallery stays in the folder; nothing is
  // raised.
  if (starter.Start(program, {handoff::PictureCountArgument(pictures)}, MailFolder())) return;
  reporter.Message(InLanguage(
      "Das Mail-Programm konnte nicht gestartet werden:\n" + program +
          "\n\nDie E-Mail Galerie liegt fertig im Ordner " + MailFolder(),
      "The mail sender could not be started:\n" + program +
          "\n\nThe e-mail gallery is ready in the folder " + MailFolder()));
}
