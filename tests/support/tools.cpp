/*
 * Finds and runs outside programs for tests. FindTool searches PATH plus /usr/sbin and /sbin, and
 * RunTool resolves its program through it, forks, joins the child's standard output and error in
 * one pipe and reads that pipe until end of file or the deadline.
 */
#include "tests/support/tools.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>

namespace testing_support {

std::string FindTool(const std::string& name) {
  // A name with a slash is checked as given, never searched.
  if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : std::string();
  const char* path = std::getenv("PATH");
  // The sbin folders are always searched last.
  std::stringstream dirs(std::string(path ? path : "/usr/bin:/bin") + ":/usr/sbin:/sbin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // Empty PATH entries are skipped rather than meaning the current folder.
    if (dir.empty()) continue;
    const std::string candidate = dir + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

bool HaveTool(const std::string& name) { return !FindTool(name).empty(); }

bool InCi() {
  const std::string ci = std::getenv("CI") ? std::getenv("CI") : "";
  return !ci.empty() && ci != "0" && ci != "false";
}

ToolResult RunTool(const std::vector<std::string>& argv, int timeout_seconds) {
  ToolResult result;
  std::vector<std::string> args = argv;
  if (!args.empty()) {
    const std::string program = FindTool(args[0]);
    // A name FindTool misses stays bare; if execvp fails too, the child exits 127.
    if (!program.empty()) args[0] = program;
  }
  std::vector<char*> pointers;
  for (auto& a : args) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return result;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    dup2(fds[1], 2);
    execvp(pointers[0], pointers.data());
    _exit(127);
  }
  // Closing the parent's write end lets read return 0 once the child side closes.
  close(fds[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
  char buf[65536];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      kill(pid, SIGKILL);
      result.output += "\n[timed out]";
      break;
    }
    pollfd p{fds[0], POLLIN, 0};
    // On timeout or interruption the loop rechecks the deadline.
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    result.output.append(buf, static_cast<size_t>(n));
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal, SIGKILL included, gives -1.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace testing_support
