#include "platform/messages/pumped_wait.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include "platform/messages/application.h"
#include "platform/messages/event_loop.h"

TWaitResult PumpedWait(const std::function<bool()>& done, int timeout_ms) {
  EnsureEventLoop();
  QDeadlineTimer deadline = timeout_ms > 0 ? QDeadlineTimer(timeout_ms) : QDeadlineTimer(QDeadlineTimer::Forever);
  QTimer alarm;  // wakes the loop when the time is up
  alarm.setSingleShot(true);
  alarm.setTimerType(Qt::PreciseTimer);
  QEventLoop loop;
  for (;;) {
    if (done()) return TWaitResult::wrDone;
    if (Application().Terminated()) return TWaitResult::wrTerminated;
    if (deadline.hasExpired()) return TWaitResult::wrTimedOut;
    // Armed anew each round: a timer may fire a little early, and a wait
    // with no alarm left would sleep for good.
    if (timeout_ms > 0) alarm.start(static_cast<int>(deadline.remainingTime()) + 1);
    loop.processEvents(QEventLoop::WaitForMoreEvents);
  }
}
