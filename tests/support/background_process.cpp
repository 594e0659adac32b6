/*
 * Runs a helper server as a child process in its own process group, with its standard output and
 * error sent to a file, and stops it when the object is destroyed. Stopping sends SIGTERM, polls
 * for up to two seconds, then sends SIGKILL and waits. Running polls without blocking and records
 * the end in ended_, so the destructor skips a child already reaped. The two wait functions retry
 * every 20 ms until a deadline.
 */
#include "tests/support/background_process.h"

#include "platform/core/files.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "tests/support/tools.h"

namespace testing_support {

BackgroundProcess::BackgroundProcess(const std::vector<std::string>& argv, const std::string& output_file) {
  // Servers such as danted live in /usr/sbin, which may not be on PATH.
  std::vector<std::string> resolved = argv;
  // argv[0] is replaced only when FindTool finds the tool; otherwise execvp searches PATH for the
  // name as given.
  if (const std::string program = FindTool(argv.at(0)); !program.empty()) resolved[0] = program;
  pid_ = fork();
  if (pid_ == 0) {
    setpgid(0, 0);  // its own group, so its children go with it
    const int out = open(output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // If the output file cannot be opened, the child keeps the parent's standard output and error.
    if (out >= 0) {
      dup2(out, 1);
      dup2(out, 2);
    }
    std::vector<char*> args;
    for (const auto& a : resolved) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when exec fails; the parent still sees a started process and learns of the
    // failure only through its exit status.
    _exit(127);
  }
}

BackgroundProcess::~BackgroundProcess() {
  if (pid_ <= 0 || ended_) return;
  // The negative pid signals the whole group; the second call also reaches the child if it has not
  // yet made its own group.
  kill(-pid_, SIGTERM);
  kill(pid_, SIGTERM);
  int status = 0;
  // 200 polls of 10 ms each allow about two seconds to exit.
  for (int i = 0; i < 200 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (waitpid(pid_, &status, WNOHANG) == 0) {
    kill(-pid_, SIGKILL);
    waitpid(pid_, &status, 0);
  }
}

bool BackgroundProcess::Running() {
  if (pid_ <= 0 || ended_) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) ended_ = true;
  return !ended_;
}

bool WaitUntilListening(uint16_t port, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  while (std::chrono::steady_clock::now() < deadline) {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A failed socket call leaves s at -1, so connect fails too and the loop simply retries.
    const bool up = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    if (up) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

uint16_t WaitForPortFile(const std::string& path, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream in(path);
    unsigned port = 0;
    // The server writes the number and a line end only once it listens.
    std::string line;
    // Requiring more input after the first line rejects a file whose number is still being written
    // without its line end.
    if (std::getline(in, line) && !in.eof() && (port = std::stoul(line)) > 0 && port < 65536)
      return static_cast<uint16_t>(port);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return 0;
}

std::unique_ptr<BackgroundProcess> StartDante(const TempDir& dir, uint16_t port) {
  const std::string config = dir.File("danted.conf");
  WriteFileBytes(config,
                 "logoutput: stderr\n"
                 "internal: 127.0.0.1 port = " + std::to_string(port) + "\n"
                 "external: 127.0.0.1\n"
                 "socksmethod: none\nclientmethod: none\n"
                 "user.privileged: root\nuser.unprivileged: nobody\n"
                 "client pass { from: 127.0.0.0/8 to: 0.0.0.0/0 }\n"
                 "socks pass { from: 127.0.0.0/8 to: 0.0.0.0/0 command: connect }\n");
  // The configuration sends dante's log to standard error, so it ends up in danted.log.
  return std::make_unique<BackgroundProcess>(std::vector<std::string>{"danted", "-f", config, "-N", "1"},
                                             dir.File("danted.log"));
}

}  // namespace testing_support
