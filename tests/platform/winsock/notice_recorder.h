#pragma once

// Records the notices that platform/winsock posts and pumps the event loop
// until the expected ones are there (bounded in time).

#include <QCoreApplication>

#include <chrono>
#include <mutex>
#include <vector>

#include "platform/messages/event_loop.h"
#include "platform/winsock/winsock.h"

namespace winsock_test {

struct Notice {
  unsigned message;
  uintptr_t wparam;
  intptr_t lparam;
  int Event() const { return winsock::WSAGetSelectEvent(lparam); }
  int Error() const { return winsock::WSAGetSelectError(lparam); }
};

class NoticeRecorder {
 public:
  NoticeRecorder() { EnsureEventLoop(); }

  winsock::TNoticePost Post() {
    return [this](unsigned m, uintptr_t w, intptr_t l) {
      std::lock_guard lock(mutex_);
      notices_.push_back({m, w, l});
    };
  }

  std::vector<Notice> Notices() {
    std::lock_guard lock(mutex_);
    return notices_;
  }

  void Clear() {
    std::lock_guard lock(mutex_);
    notices_.clear();
  }

  // Pumps until `count` notices are recorded or the time is up (reached
  // only when something is wrong, so room for a heavily loaded machine).
  bool PumpUntil(size_t count, int timeout_ms = 20000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (Notices().size() < count) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
  }

  // Pumps for a while, for checks that nothing more arrives.
  void PumpFor(int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }

 private:
  std::mutex mutex_;
  std::vector<Notice> notices_;
};

}  // namespace winsock_test
