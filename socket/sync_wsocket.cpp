/*
 * Waits by pumping messages until a flag is set, the application ends or timeout_ms_ passes, while
 * TInUse keeps the object alive.
 */
#include "socket/sync_wsocket.h"

#include "platform/messages/pumped_wait.h"

namespace {
constexpr int kWaitTimedOut = 12001;
}

int TCustomSyncWSocket::WaitForFlag(bool& DoneFlag) {
  TInUse busy(this, true);
  // Sleeps in the message loop between messages instead of spinning.
  PumpedWait([&] { return DoneFlag || terminated_; }, timeout_ms_);
  return DoneFlag ? 0 : kWaitTimedOut;
}

int TCustomSyncWSocket::RunAndWait(const std::function<void()>& Proc, bool& DoneFlag) {
  TInUse busy(this, true);
  // Cleared before Proc runs, since Proc may set it.
  DoneFlag = false;
  if (Proc) Proc();
  return WaitForFlag(DoneFlag);
}
