#include "platform/messages/synchronize.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

#include "platform/messages/event_loop.h"

namespace {

enum class Phase { Waiting, Running, Done, Abandoned };

struct Call {
  std::function<void()> function;
  std::mutex mutex;
  std::condition_variable changed;
  Phase phase = Phase::Waiting;
  std::exception_ptr failure;
};

void RunOnMainThread(const std::shared_ptr<Call>& call) {
  {
    std::lock_guard lock(call->mutex);
    if (call->phase == Phase::Abandoned) return;
    call->phase = Phase::Running;
  }
  try {
    call->function();
  } catch (...) {
    call->failure = std::current_exception();
  }
  std::lock_guard lock(call->mutex);
  call->phase = Phase::Done;
  call->changed.notify_all();
}

}  // namespace

bool Synchronize(const std::function<void()>& function, std::stop_token stop) {
  // Without an application there is no main loop to hand the call to.
  if (!QCoreApplication::instance() || IsMainThread()) {
    function();
    return true;
  }
  auto call = std::make_shared<Call>();
  call->function = function;
  QMetaObject::invokeMethod(QCoreApplication::instance(), [call] { RunOnMainThread(call); }, Qt::QueuedConnection);

  // Our own wake-up on stop: it takes the lock before notifying, so no stop
  // can slip between the waiter's look at the flag and its sleep.
  std::stop_callback on_stop(stop, [&] {
    std::lock_guard lock(call->mutex);
    call->changed.notify_all();
  });
  std::unique_lock lock(call->mutex);
  call->changed.wait(lock, [&] { return call->phase == Phase::Done || stop.stop_requested(); });
  if (call->phase != Phase::Done) {
    if (call->phase == Phase::Waiting) {
      call->phase = Phase::Abandoned;
      return false;
    }
    // Already running: it cannot be taken back, so see it through.
    call->changed.wait(lock, [&] { return call->phase == Phase::Done; });
  }
  if (call->failure) std::rethrow_exception(call->failure);
  return true;
}
