/*
 * Wraps a QTimer in a component whose ticks run OnTimer inside Dispatch. Changes to Interval and
 * Enabled go through Update, which stops and restarts the clock.
 */
#include "platform/messages/timer.h"

#include <QTimer>

#include "platform/messages/dispatcher.h"
#include "platform/messages/event_loop.h"

struct TTimer::Clock {
  QTimer timer;
};

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
  EnsureEventLoop();
  clock_ = std::make_unique<Clock>();
  QObject::connect(&clock_->timer, &QTimer::timeout, [this] {
    // OnTimer is checked at each tick, so it may be set or cleared at any time.
    if (OnTimer) Dispatch([this] { OnTimer(this); });
  });
  // This starts the clock at once, because the timer is enabled with a 1000 ms interval by
  // default.
  Update();
}

TTimer::~TTimer() = default;

void TTimer::SetInterval(int milliseconds) {
  if (milliseconds == interval_) return;
  interval_ = milliseconds;
  Update();
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Update();
}

void TTimer::Update() {
  // Setting either property restarts the count, as the class library did.
  clock_->timer.stop();
  // An interval of 0 or less leaves the clock stopped, even while the timer is enabled.
  if (enabled_ && interval_ > 0) clock_->timer.start(interval_);
}
