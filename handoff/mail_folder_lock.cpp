#include "handoff/mail_folder_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "handoff/mail_handoff_contract.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"

namespace handoff {

namespace {

// Open-file-description locks: owned by the open file, so two in one
// process exclude each other and closing another descriptor of the file
// keeps them. A sender's share is the byte at its own process id, which a
// lock test hands back as the start of the lock it meets: that is how a
// builder finds the sender to bring to the front. A builder's lock covers
// every byte, so it meets every share; handing the folder over, it keeps a
// share of byte 0, which no sender's process id names.
bool Lock(int descriptor, short type, off_t start, off_t length) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  return fcntl(descriptor, F_OFD_SETLK, &lock) == 0;
}

}  // namespace

TMailFolderLock::TMailFolderLock(std::string mail_folder) : path_(LockFileIn(mail_folder)) {}

TMailFolderLock::~TMailFolderLock() {
  if (descriptor_ >= 0) close(descriptor_);
}

bool TMailFolderLock::Share() {
  if (descriptor_ < 0) descriptor_ = open(path_.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
  if (descriptor_ < 0) return true;
  return Lock(descriptor_, F_RDLCK, getpid(), 1);
}

bool TMailFolderLock::HoldAlone() {
  // Read and write: the lock taken for writing needs both.
  if (descriptor_ < 0) descriptor_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (descriptor_ < 0) {
    const int error = errno;
    throw EInOutError("Cannot create file \"" + path_ + "\": " + SystemErrorText(error), error);
  }
  return Lock(descriptor_, F_WRLCK, 0, 0);
}

void TMailFolderLock::HandOver() {
  if (descriptor_ < 0) return;
  Lock(descriptor_, F_RDLCK, 0, 1);
  Lock(descriptor_, F_UNLCK, 1, 0);
}

void TMailFolderLock::Release() {
  if (descriptor_ < 0) return;
  close(descriptor_);
  descriptor_ = -1;
}

namespace {

// The first lock that a lock of every byte from `start` on would meet.
struct flock LockMet(int descriptor, off_t start, off_t length) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  if (fcntl(descriptor, F_OFD_GETLK, &lock) != 0) lock.l_type = F_UNLCK;
  return lock;
}

}  // namespace

TFolderHolder MailFolderHolder(const std::string& mail_folder) {
  const int descriptor = open(LockFileIn(mail_folder).c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return {};
  // The senders' bytes first, so that a sender is found beside a builder
  // still handing the folder over to it.
  const struct flock met = LockMet(descriptor, 1, 0);
  const bool handing_over = met.l_type == F_UNLCK && LockMet(descriptor, 0, 1).l_type != F_UNLCK;
  close(descriptor);
  if (met.l_type == F_WRLCK || handing_over) return {TFolderHolder::fhWriter, 0};
  if (met.l_type == F_UNLCK) return {};
  return {TFolderHolder::fhSender, static_cast<long>(met.l_start)};
}

}  // namespace handoff
