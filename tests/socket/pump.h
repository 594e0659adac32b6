#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "platform/messages/application.h"
#include "platform/messages/pumped_wait.h"

namespace socket_test {

// Pumps messages until `done` or the time is up; the bound is only reached
// when something is wrong, so it leaves room for a heavily loaded machine.
inline bool WaitFor(const std::function<bool()>& done, int ms = 20000) {
  return PumpedWait(done, ms) == TWaitResult::wrDone;
}

// Runs the message loop for a while, for checks that nothing more arrives;
// at least once, however late the thread gets its turn.
inline void PumpFor(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  do {
    Application().ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  } while (std::chrono::steady_clock::now() < end);
}

}  // namespace socket_test
