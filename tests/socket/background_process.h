#pragma once

// An outside server for a test: started with its arguments (no shell),
// its output to a file, stopped and reaped when the object goes.

#include <string>
#include <sys/types.h>
#include <vector>

namespace socket_test {

class BackgroundProcess {
 public:
  BackgroundProcess(const std::vector<std::string>& argv, const std::string& output_file);
  ~BackgroundProcess();
  bool Started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

// Waits (bounded) until something accepts connections on 127.0.0.1:port.
bool WaitUntilListening(uint16_t port, int timeout_ms = 5000);

}  // namespace socket_test
