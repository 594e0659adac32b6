#pragma once

#include <string>

// The lock on the hand-off folder's lock file. Every mail sender shares it
// as long as it runs, so no gallery builder rewrites the gallery under it; a
// builder writes the folder only while it holds the lock alone. A lock
// belongs to its open file, not to the process (two in one process exclude
// each other as two programs do), and the system lets go when its holder
// ends, however it ends.
namespace handoff {

class TMailFolderLock {
 public:
  explicit TMailFolderLock(std::string mail_folder);
  ~TMailFolderLock();  // lets go
  TMailFolderLock(const TMailFolderLock&) = delete;
  TMailFolderLock& operator=(const TMailFolderLock&) = delete;

  // The sender's share, taken without waiting; taking it again keeps it.
  // False while a builder writes the folder. A folder where no lock file
  // can be made cannot be locked by anyone: true then.
  bool Share();
  // The builder's, without waiting: false while anyone else holds the
  // lock. Raises EInOutError when the lock file cannot be made.
  bool HoldAlone();
  // From holding alone to holding the folder for the sender this builder
  // starts next, without letting go in between: senders can share it then,
  // other builders still cannot write.
  void HandOver();
  void Release();

 private:
  std::string path_;
  int descriptor_ = -1;
};

// Another's hold on the folder as seen from outside it: a builder handing
// the folder over to its sender counts as one writing it.
struct TFolderHolder {
  enum TKind { fhNobody, fhSender, fhWriter } kind = fhNobody;
  long sender_process_id = 0;  // for fhSender: one of the senders sharing it
};
TFolderHolder MailFolderHolder(const std::string& mail_folder);

}  // namespace handoff
