/*
 * Test helpers for an external server process and its listening port. BackgroundProcess forks and
 * runs the given command in its own process group, sending its stdout and stderr to a file. Its
 * destructor stops that whole group, politely first and by force after two seconds.
 * WaitUntilListening polls a loopback TCP port until a connect succeeds or the timeout passes, so
 * a test can wait for the server to come up.
 */
#include "tests/socket/background_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/winsock/winsock.h"

namespace socket_test {

BackgroundProcess::BackgroundProcess(const std::vector<std::string>& argv, const std::string& output_file) {
  pid_ = fork();
  if (pid_ == 0) {
    setpgid(0, 0);  // its own group, so its children go with it
    // If the output file cannot be opened, the child keeps the parent's stdout and stderr.
    const int out = open(output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
      dup2(out, 1);
      dup2(out, 2);
    }
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when execvp fails. 127 is the usual shell code for a command that cannot be
    // run.
    _exit(127);
  }
}

BackgroundProcess::~BackgroundProcess() {
  // pid_ is -1 when fork failed, so there is nothing to stop.
  if (pid_ <= 0) return;
  kill(-pid_, SIGTERM);
  kill(pid_, SIGTERM);
  int status = 0;
  // Up to 200 polls 10 ms apart give the process about two seconds to exit after SIGTERM.
  for (int i = 0; i < 200 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (waitpid(pid_, &status, WNOHANG) == 0) {
    kill(-pid_, SIGKILL);
    waitpid(pid_, &status, 0);
  }
}

bool WaitUntilListening(uint16_t port, int timeout_ms) {
  using namespace winsock;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  TSockAddrIn a;
  a.sin_port = ToNetwork16(port);
  a.sin_addr = winsock::inet_addr("127.0.0.1");
  // Each attempt uses a new socket that is closed whether or not it connected, and attempts are
  // spaced 20 ms apart.
  while (std::chrono::steady_clock::now() < deadline) {
    TSocket s = winsock::socket(kAfInet, kSockStream, kIpProtoTcp);
    const bool up = winsock::connect(s, a) == 0;
    winsock::closesocket(s);
    if (up) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

}  // namespace socket_test
