#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "handoff/mail_folder_lock.h"

// A mail sender in another process as far as the hand-off folder tells: a
// child that shares the folder's lock until it is ended.
class TSenderElsewhere {
 public:
  explicit TSenderElsewhere(const std::string& mail_folder) : lock_(mail_folder) {
    int ready[2];
    if (pipe(ready) != 0) return;
    process_id_ = fork();
    if (process_id_ == 0) {
      // System calls only: the parent may run threads.
      const char taken = lock_.Share() ? 'y' : 'n';
      if (write(ready[1], &taken, 1) != 1) _exit(1);
      pause();
      _exit(0);
    }
    close(ready[1]);
    char taken = 'n';
    if (process_id_ > 0 && read(ready[0], &taken, 1) == 1) holding_ = taken == 'y';
    close(ready[0]);
  }
  ~TSenderElsewhere() { End(); }
  TSenderElsewhere(const TSenderElsewhere&) = delete;
  TSenderElsewhere& operator=(const TSenderElsewhere&) = delete;

  bool Holding() const { return holding_; }
  long ProcessId() const { return process_id_; }
  // Ends it as a crash would.
  void End() {
    if (process_id_ <= 0) return;
    kill(process_id_, SIGKILL);
    waitpid(process_id_, nullptr, 0);
    process_id_ = -1;
  }

 private:
  handoff::TMailFolderLock lock_;
  pid_t process_id_ = -1;
  bool holding_ = false;
};
