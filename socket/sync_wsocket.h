#pragma once

#include <functional>

#include "socket/line_wsocket.h"

// Adds a wait that runs the message loop until a flag is set.
class TCustomSyncWSocket : public TCustomLineWSocket {
 public:
  using TCustomLineWSocket::TCustomLineWSocket;

  // 0 when the flag was set; 12001 on time-out or at the end of the program.
  virtual int RunAndWait(const std::function<void()>& Proc, bool& DoneFlag);
  virtual int WaitForFlag(bool& DoneFlag);

 protected:
  int timeout_ms_ = 0;  // 0: no time-out
};

// The socket component that users create.
class TWSocket : public TCustomSyncWSocket {
 public:
  using TCustomSyncWSocket::TCustomSyncWSocket;
};
