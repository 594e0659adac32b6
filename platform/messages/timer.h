#pragma once

#include <memory>

#include "platform/messages/component.h"

// A timer of the message loop: OnTimer runs every Interval milliseconds
// while Enabled, inside the dispatcher.
class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner = nullptr);
  ~TTimer() override;

  int Interval() const { return interval_; }
  void SetInterval(int milliseconds);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  TNotifyEvent OnTimer;

 private:
  void Update();

  struct Clock;
  std::unique_ptr<Clock> clock_;
  int interval_ = 1000;
  bool enabled_ = true;
};
