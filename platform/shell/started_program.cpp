/*
 * Watches a started process through a pidfd, which becomes readable once the process has ended:
 * the constructor opens it and a Qt notifier on it, and Running polls the same descriptor without
 * waiting.
 */
#include "platform/shell/started_program.h"

#include <poll.h>
#include <sys/pidfd.h>
#include <unistd.h>

#include <QSocketNotifier>

#include "platform/messages/dispatcher.h"

TStartedProgram::TStartedProgram(long process_id) : process_id_(process_id) {
  if (process_id <= 0) return;
  descriptor_ = pidfd_open(static_cast<pid_t>(process_id), 0);
  if (descriptor_ < 0) return;
  notifier_ = std::make_unique<QSocketNotifier>(descriptor_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
    // Disabled first so that a descriptor which stays readable cannot fire the notice a second
    // time.
    notifier_->setEnabled(false);
    if (OnEnded) Dispatch(OnEnded);
  });
}

TStartedProgram::~TStartedProgram() {
  // The notifier goes before the descriptor is closed, so it never watches a closed number.
  notifier_.reset();
  if (descriptor_ >= 0) close(descriptor_);
}

bool TStartedProgram::Running() const {
  if (descriptor_ < 0) return false;
  pollfd ended{descriptor_, POLLIN, 0};
  return poll(&ended, 1, 0) == 0;
}
