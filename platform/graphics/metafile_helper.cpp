#include "platform/graphics/metafile_helper.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include <QImage>

#include "platform/core/app_path.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/graphics/metafile_drawing.h"
#include "platform/graphics/metafile_protocol.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kDrawerName = "metafile_drawer";
// What the helper needs to start: its libraries' data and Qt's GUI
// application with the font database took under 2 MB of data, measured;
// the rest is room for the heap's own bookkeeping, and the stack of the
// one thread Qt draws on beside the main one (8 MB).
constexpr uint64_t kStartBytes = uint64_t{24} << 20;
// Room for the work beyond the file's bytes and the drawing's layer: the
// drawing's text and the renderer's tree of it, which grow with the
// records. Real files of many small records took up to 62 bytes for each
// byte of the file beyond a base of 10 MB (100 MB for 1.5 MB of records);
// the allowance leaves half as much again. Its ceiling keeps a large
// file's helper bounded, so one helper for each core is bounded too.
constexpr uint64_t kWorkBytes = uint64_t{64} << 20;
constexpr uint64_t kWorkBytesPerFileByte = 96;
constexpr uint64_t kMostWorkBytes = uint64_t{256} << 20;
// A helper holding more than this after a request is replaced: Qt's start
// and its drawing thread take about 12 MB.
constexpr uint64_t kKeptBytes = uint64_t{32} << 20;
// The most a helper may hold: the largest file's request, with a band, on
// top of what a kept helper holds.
constexpr uint64_t kMostBytes =
    kKeptBytes + kStartBytes + (uint64_t{1} << 30) + kMostWorkBytes + (uint64_t{16} << 20);
std::mutex drawer_lock;
// Made on first use: the tests set it from a static initialiser.
std::string& DrawerPathSet() {
  static std::string path;
  return path;
}
std::atomic<std::chrono::milliseconds::rep> time_limit_ms{kMetafileDrawingTimeLimit.count()};

[[noreturn]] void Bad(const std::string& why) { throw EInvalidGraphic("Invalid metafile: " + why); }

// The data a helper for `file_bytes` of records may take beyond its layer.
uint64_t Allowance(size_t file_bytes) {
  return kStartBytes + file_bytes + std::min(kWorkBytes + kWorkBytesPerFileByte * file_bytes, kMostWorkBytes);
}

// How a helper that stopped answering ended, for its refusal: a crash is
// told apart from a bad file.
std::string HowItEnded(int status) {
  if (WIFSIGNALED(status))
    return " (the helper ended on signal " + std::to_string(WTERMSIG(status)) + ", " + strsignal(WTERMSIG(status)) + ")";
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
    return " (the helper ended with exit code " + std::to_string(WEXITSTATUS(status)) + ")";
  return "";
}

// The helper's environment. Under AddressSanitizer a data limit would stop
// it at start (the sanitizer reserves terabytes of shadow memory), so the
// sanitizer's own resident-memory limit stands in, with room for its shadow
// (an eighth), the freed memory it holds back (256 MB) and its own start.
std::vector<std::string> HelperEnvironment([[maybe_unused]] uint64_t memory_bytes) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
#ifdef METAFILE_HELPER_UNDER_ASAN
  const std::string key = "ASAN_OPTIONS=";
  auto given = std::find_if(env.begin(), env.end(), [&](const std::string& v) { return v.rfind(key, 0) == 0; });
  std::string options = given == env.end() ? std::string() : given->substr(key.size()) + ":";
  if (given != env.end()) env.erase(given);
  env.push_back(key + options + "hard_rss_limit_mb=" + std::to_string((memory_bytes / 8 * 9 >> 20) + 320));
#endif
  return env;
}

// A helper program, which draws the requests of one thread in turn, killed
// and reaped when it goes out of scope; every wait on it ends at the
// request's deadline.
class THelper {
 public:
  explicit THelper(const std::string& path) : path_(path) {
    const std::vector<std::string> env = HelperEnvironment(kMostBytes);
    std::vector<char*> argv{const_cast<char*>(path.c_str()), nullptr}, envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    int pair[2], started[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) CannotStart(path, errno);
    if (pipe2(started, O_CLOEXEC) != 0) {
      const int error = errno;
      close(pair[0]);
      close(pair[1]);
      CannotStart(path, error);
    }
    // The helper lowers its data limit for each request to that request's
    // allowance, never above this.
    [[maybe_unused]] const rlimit limit{kMostBytes, kMostBytes};
    const pid_t program = getpid();
    pid_ = fork();
    if (pid_ == 0) {  // nothing but calls safe after a fork until the helper runs
      // The helper dies with the thread that started it, which waits for
      // it to the end: so with the program, however that ends.
      if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != program) _exit(127);
      if (dup2(pair[1], 0) < 0 || dup2(pair[1], 1) < 0 || dup2(started[1], 3) < 0) _exit(127);
      close_range(4, ~0U, 0);  // the program's files and pipes stay its own
      fcntl(3, F_SETFD, FD_CLOEXEC);
#ifndef METAFILE_HELPER_UNDER_ASAN
      if (setrlimit(RLIMIT_DATA, &limit) != 0) _exit(127);
#endif
      execve(path.c_str(), argv.data(), envp.data());
      const int error = errno;  // told through the pipe the helper would have closed
      while (write(3, &error, sizeof error) < 0 && errno == EINTR) {
      }
      _exit(127);
    }
    const int error = errno;
    close(pair[1]);
    close(started[1]);
    if (pid_ < 0) {
      close(pair[0]);
      close(started[0]);
      CannotStart(path, error);
    }
    fd_ = pair[0];
    int exec_error = 0;
    ssize_t got;
    while ((got = read(started[0], &exec_error, sizeof exec_error)) < 0 && errno == EINTR) {
    }
    close(started[0]);
    if (got == sizeof exec_error) {
      Reap();
      CannotStart(path, exec_error);
    }
  }
  ~THelper() {
    if (fd_ >= 0) close(fd_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      Reap();
    }
  }
  THelper(const THelper&) = delete;
  THelper& operator=(const THelper&) = delete;

  const std::string& Path() const { return path_; }

  // A request: its arguments, then the file's bytes.
  void Send(const std::vector<std::string>& args, const std::string& data) {
    deadline_ = Clock::now() + std::chrono::milliseconds(time_limit_ms.load());
    std::string line;
    for (const std::string& a : args) line += a + " ";
    std::string head(5, kRequest);
    const auto length = static_cast<uint32_t>(line.size());
    std::memcpy(head.data() + 1, &length, sizeof length);
    Write(head + line);
    Write(data);
  }

  // What a helper holds after its work; one that grew is replaced, so each
  // request finds a helper of the size it starts at.
  uint64_t DataBytes() const { return StatusBytes("/proc/" + std::to_string(pid_) + "/status", "VmData:"); }

  // The next reply, of at most `longest` bytes; an error raises.
  char Next(std::string& bytes, uint32_t longest) {
    char head[5];
    Read(head, sizeof head);
    uint32_t length = 0;
    std::memcpy(&length, head + 1, sizeof length);
    if (length > std::max(longest, kLongestMessage)) Failed();
    bytes.resize(length);
    Read(bytes.data(), length);
    if (head[0] == kError) throw EInvalidGraphic(bytes);
    return head[0];
  }

 private:
  void Write(const std::string& data) {
    for (size_t at = 0; at < data.size();) {
      Wait(POLLOUT);
      const ssize_t sent = send(fd_, data.data() + at, std::min<size_t>(data.size() - at, 1 << 20),
                                MSG_NOSIGNAL | MSG_DONTWAIT);
      if (sent < 0 && errno != EAGAIN && errno != EINTR) Gone();
      at += static_cast<size_t>(std::max<ssize_t>(sent, 0));
    }
  }

  void Wait(short events) {
    for (;;) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
      if (left <= 0) Bad("the drawing takes too long");
      pollfd p{fd_, events, 0};
      const int ready = poll(&p, 1, static_cast<int>(std::min<decltype(left)>(left, 1000)));
      if (ready > 0) return;
      if (ready < 0 && errno != EINTR) Failed();
    }
  }

  // The exit status of a helper that closed its end of the socket, once it
  // has ended, which it does by the deadline.
  int Ended() {
    const int ended = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    if (ended >= 0) {
      pollfd p{ended, POLLIN, 0};
      int ready;
      do {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
        ready = left > 0 ? poll(&p, 1, static_cast<int>(std::min<decltype(left)>(left, 1000))) : 0;
      } while (Clock::now() < deadline_ && (ready == 0 || (ready < 0 && errno == EINTR)));
      close(ended);
      if (ready <= 0) Bad("the drawing takes too long");
    }
    return Reap();
  }

  // The helper's exit status, once it has ended.
  int Reap() {
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return status;
  }

  // Up to `bytes` of the replies, 0 at their end.
  size_t Receive(char* to, size_t bytes) {
    for (;;) {
      Wait(POLLIN);
      const ssize_t got = recv(fd_, to, bytes, MSG_DONTWAIT);
      if (got >= 0) return static_cast<size_t>(got);
      if (errno != EAGAIN && errno != EINTR) Gone();
    }
  }

  void Read(char* to, size_t bytes) {
    while (bytes > 0) {
      const size_t got = Receive(to, bytes);
      if (got == 0) Gone();
      to += got;
      bytes -= got;
    }
  }

  // A helper that answers nonsense.
  [[noreturn]] void Failed() { Bad("the drawing failed"); }

  // A helper whose end of the socket closed, which it does as it ends.
  [[noreturn]] void Gone() { Bad("the drawing failed" + HowItEnded(Ended())); }

  // Not the file's fault: the program lacks its helper.
  [[noreturn]] static void CannotStart(const std::string& path, int error) {
    throw EInvalidGraphic("The program's helper " + std::string(kDrawerName) + " is missing or cannot start (" + path +
                          ": " + SystemErrorText(error) + ")");
  }

  std::string path_;
  Clock::time_point deadline_;
  pid_t pid_ = -1;
  int fd_ = -1;
};

// Each thread's helper, started for its first request and kept while it
// answers well: a helper that refused a file, failed or grew is replaced,
// as is one of another path. It dies with its thread, which waits for each
// of its drawings.
void WithHelper(const std::vector<std::string>& args, const std::string& data,
                const std::function<void(THelper& helper)>& replies) {
  thread_local std::unique_ptr<THelper> kept;
  const std::string path = MetafileDrawerPath();
  if (kept && kept->Path() != path) kept.reset();
  try {
    if (!kept) kept = std::make_unique<THelper>(path);
    kept->Send(args, data);
    replies(*kept);
    if (kept->DataBytes() > kKeptBytes) kept.reset();
  } catch (...) {
    kept.reset();
    throw;
  }
}

// A request's arguments, but for a drawing's frame and area.
std::vector<std::string> RequestArgs(const char* mode, uint64_t allowance, const TMetafileHeader& header,
                                     const std::string& data) {
  return {mode,
          std::to_string(allowance),
          std::to_string((time_limit_ms.load() + 999) / 1000),
          std::to_string(header.enhanced),
          std::to_string(header.sized),
          std::to_string(header.width),
          std::to_string(header.height),
          std::to_string(data.size())};
}
}  // namespace

void ConvertMetafileApart(const std::string& data, TMetafileHeader& header) {
  int32_t size[2];
  WithHelper(RequestArgs("convert", Allowance(data.size()), header, data), data, [&](THelper& helper) {
    std::string bytes;
    if (helper.Next(bytes, sizeof size) != kSize || bytes.size() != sizeof size) Bad("the drawing failed");
    std::memcpy(size, bytes.data(), sizeof size);
    if (helper.Next(bytes, 0) != kDone) Bad("the drawing failed");
  });
  CheckMetafileSize(size[0], size[1]);
  header.width = size[0];
  header.height = size[1];
  header.sized = true;
}

void DrawMetafileBandsApart(const std::string& data, const TMetafileHeader& header, const int frame[4], int width,
                            int height, const std::function<void(const QImage& layer, int rows)>& band) {
  const uint64_t row_bytes = uint64_t{4} * static_cast<uint64_t>(width);
  const uint64_t layer_bytes = row_bytes * static_cast<uint64_t>(MetafileBandRows(width, height));
  std::vector<std::string> args = RequestArgs("draw", Allowance(data.size()) + layer_bytes, header, data);
  for (int v : {frame[0], frame[1], frame[2], frame[3], width, height}) args.push_back(std::to_string(v));
  WithHelper(args, data, [&](THelper& helper) {
    std::string rows;
    for (int top = 0; top < height;) {
      if (helper.Next(rows, static_cast<uint32_t>(layer_bytes)) != kRows || rows.empty() ||
          rows.size() % row_bytes != 0 || rows.size() / row_bytes > static_cast<uint64_t>(height - top))
        Bad("the drawing failed");
      const int count = static_cast<int>(rows.size() / row_bytes);
      band(QImage(reinterpret_cast<const uchar*>(rows.data()), width, count, static_cast<qsizetype>(row_bytes),
                  QImage::Format_ARGB32_Premultiplied),
           count);
      top += count;
    }
    if (helper.Next(rows, 0) != kDone) Bad("the drawing failed");
  });
}

std::string MetafileDrawerPath() {
  std::lock_guard<std::mutex> lock(drawer_lock);
  return DrawerPathSet().empty() ? ExecutableFolder() + kDrawerName : DrawerPathSet();
}

void SetMetafileDrawerPath(const std::string& path) {
  std::lock_guard<std::mutex> lock(drawer_lock);
  DrawerPathSet() = path;
}

void SetMetafileDrawingTimeLimit(std::chrono::milliseconds limit) { time_limit_ms = limit.count(); }
