#include "platform/graphics/metafile_helper.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QThreadPool>

#include "platform/core/exceptions.h"
#include "platform/graphics/metafile_drawing.h"
#include "platform/graphics/metafile_protocol.h"
#include "platform/graphics/metafile_svg.h"
#include "platform/graphics/qt_font.h"

// The helper program's side: requests read from standard input, answered
// on standard output, one after another until the program closes the socket.

namespace {

// Replies go out whole, on standard output.
void Reply(char tag, const void* bytes, size_t length) {
  char head[5] = {tag};
  const auto length32 = static_cast<uint32_t>(length);
  std::memcpy(head + 1, &length32, sizeof length32);
  for (auto [at, left] : {std::pair{static_cast<const char*>(static_cast<const void*>(head)), sizeof head},
                          std::pair{static_cast<const char*>(bytes), length}}) {
    while (left > 0) {
      const ssize_t written = write(1, at, left);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) std::_Exit(1);
      at += written;
      left -= static_cast<size_t>(written);
    }
  }
}

// The GUI application, for the fonts of the drawings' text, made for the
// first drawing: in the program's font, which text that names none takes.
void StartGuiApplication(char** argv) {
  if (QGuiApplication::instance()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int qt_argc = 1;
  new QGuiApplication(qt_argc, argv);  // lives until the helper ends
  QGuiApplication::setFont(ProgramFont(QGuiApplication::font()));
}

// Qt hands large fills and scaled images to its thread pool, which starts
// at least one thread however few it may, and waits for them: a thread the
// data limit does not let start would be waited for without end. So the
// pool gets one thread for good now, while the helper holds little, and
// does that work in turn on it.
void KeepOneDrawingThread() {
  static bool kept = false;
  if (std::exchange(kept, true)) return;
  QThreadPool& pool = *QThreadPool::globalInstance();
  pool.setMaxThreadCount(1);
  pool.setExpiryTimeout(-1);
  pool.start([] {});
  pool.waitForDone();
}

// Reads exactly `bytes` from standard input; false at its end.
bool ReadExactly(char* to, size_t bytes) {
  while (bytes > 0) {
    const ssize_t got = read(0, to, bytes);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    to += got;
    bytes -= static_cast<size_t>(got);
  }
  return true;
}

// The next request's arguments; false when the program has no more.
bool ReadRequest(std::vector<std::string>& args) {
  char head[5];
  uint32_t length = 0;
  if (!ReadExactly(head, sizeof head) || head[0] != kRequest) return false;
  std::memcpy(&length, head + 1, sizeof length);
  if (length > kLongestMessage) return false;
  std::string line(length, '\0');
  if (!ReadExactly(line.data(), length)) return false;
  for (size_t at = 0, end; (end = line.find(' ', at)) != std::string::npos; at = end + 1)
    args.push_back(line.substr(at, end - at));
  return true;
}

// This request's limits: its data allowance beyond what the helper holds
// now (its own start and what earlier requests left), and its time limit
// in CPU time as the backstop should the program be gone.
void LimitRequest(uint64_t allowance, uint64_t seconds) {
#ifndef METAFILE_HELPER_UNDER_ASAN
  rlimit data{};
  getrlimit(RLIMIT_DATA, &data);
  data.rlim_cur = std::min<uint64_t>(data.rlim_max, StatusBytes("/proc/self/status", "VmData:") + allowance);
  setrlimit(RLIMIT_DATA, &data);
#endif
  rusage used{};
  getrusage(RUSAGE_SELF, &used);
  rlimit cpu{};
  getrlimit(RLIMIT_CPU, &cpu);
  cpu.rlim_cur = std::min<rlim_t>(cpu.rlim_max, static_cast<rlim_t>(used.ru_utime.tv_sec + used.ru_stime.tv_sec) + seconds + 2);
  setrlimit(RLIMIT_CPU, &cpu);
}

// Serves one request; false when its bytes do not come.
bool ServeOne(const std::vector<std::string>& args, char** argv) {
  const std::string& mode = args[0];
  TMetafileHeader header;
  header.enhanced = std::atoi(args[3].c_str()) != 0;
  header.sized = std::atoi(args[4].c_str()) != 0;
  header.width = std::atoll(args[5].c_str());
  header.height = std::atoll(args[6].c_str());
  if (mode == "draw") KeepOneDrawingThread();
  LimitRequest(std::strtoull(args[1].c_str(), nullptr, 10), std::strtoull(args[2].c_str(), nullptr, 10));
  try {
    // The bytes are held once: room for them all, and for the renderer's
    // zero tail, is taken first.
    std::string data;
    const size_t size = std::strtoull(args[7].c_str(), nullptr, 10);
    data.reserve(size + kEmfZeroTail);
    data.resize(size);
    if (!ReadExactly(data.data(), size)) return false;
    if (mode == "convert" && args.size() == kConvertArgs) {
      ConvertMetafile(data, header);
      const int32_t size[2] = {static_cast<int32_t>(header.width), static_cast<int32_t>(header.height)};
      Reply(kSize, size, sizeof size);
    } else if (mode == "draw" && args.size() == kDrawArgs) {
      int numbers[6];
      for (int i = 0; i < 6; ++i) numbers[i] = std::atoi(args[8 + i].c_str());
      StartGuiApplication(argv);
      DrawMetafileBands(data, header, numbers, numbers[4], numbers[5], [](const QImage& layer, int rows) {
        Reply(kRows, layer.constBits(), static_cast<size_t>(layer.bytesPerLine()) * static_cast<size_t>(rows));
      });
    } else {
      return false;
    }
  } catch (const Exception& e) {
    Reply(kError, e.Message().data(), e.Message().size());
    return true;
  } catch (const std::bad_alloc&) {
    const std::string message = "Invalid metafile: the drawing needs more memory than it may take";
    Reply(kError, message.data(), message.size());
    return true;
  }
  Reply(kDone, nullptr, 0);
  return true;
}

}  // namespace

int ServeMetafileRequest(int, char** argv) {
  for (;;) {
    std::vector<std::string> args;
    if (!ReadRequest(args)) return 0;
    if (args.size() != kConvertArgs && args.size() != kDrawArgs) return 2;
    if (!ServeOne(args, argv)) return 1;
  }
}

