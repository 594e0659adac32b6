#pragma once

// An outside server for a test: started with its arguments (no shell),
// its output to a file, stopped and reaped when the object goes.

#include <cstdint>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

#include "tests/support/temp_dir.h"

namespace testing_support {

class BackgroundProcess {
 public:
  BackgroundProcess(const std::vector<std::string>& argv, const std::string& output_file);
  ~BackgroundProcess();
  BackgroundProcess(const BackgroundProcess&) = delete;
  BackgroundProcess& operator=(const BackgroundProcess&) = delete;
  bool Started() const { return pid_ > 0; }
  // True while the process has not ended.
  bool Running();

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
};

// Waits (bounded) until something accepts connections on 127.0.0.1:port.
bool WaitUntilListening(uint16_t port, int timeout_ms = 5000);

// Waits (bounded) until a server has written its port number into the file;
// 0 when none came in time.
uint16_t WaitForPortFile(const std::string& path, int timeout_ms = 10000);

// A dante SOCKS 4/5 server on 127.0.0.1:port that lets loopback clients
// connect anywhere; its configuration and log go into `dir`.
std::unique_ptr<BackgroundProcess> StartDante(const TempDir& dir, uint16_t port);

}  // namespace testing_support
