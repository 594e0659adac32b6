// One document of 256 MiB from a server on 127.0.0.1 into a file, by the
// HTTP client and by curl, from the same server in the same run: the
// throughput of both (best of three each) and their ratio, and the growth
// of the process's peak memory from a 16 MiB document to the large one,
// which must not follow the document's size.

#include <sys/resource.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/stopwatch.h"
#include "http/http_cli.h"
#include "platform/core/files.h"
#include "platform/core/streams.h"
#include "platform/winsock/winsock.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tools.h"

using namespace winsock;

namespace {

constexpr int64_t kMiB = 1 << 20;

// Serves "/<n>" as n MiB of a repeated block, one connection at a time,
// until it is stopped.
class DocumentServer {
 public:
  // The i / 4093 term keeps the 1 MiB block from repeating a short pattern, so comparing the first
  // MiB of the two downloads can catch bytes put in the wrong place.
  DocumentServer() : block_(kMiB, '\0') {
    for (size_t i = 0; i < block_.size(); ++i) block_[i] = static_cast<char>((i * 131 + i / 4093) & 0xFF);
    listener_ = winsock::socket(kAfInet, kSockStream, kIpProtoTcp);
    TSockAddrIn a;
    a.sin_addr = winsock::inet_addr("127.0.0.1");
    winsock::bind(listener_, a);
    winsock::listen(listener_, 4);
    // getsockname reads back the port the listener was given; Url builds every address from it.
    winsock::getsockname(listener_, a);
    port_ = ToHost16(a.sin_port);
    // The thread starts last, once the socket listens and port_ is set.
    thread_ = std::thread([this] { Serve(); });
  }
  ~DocumentServer() {
    // shutdown makes a blocked accept fail, so Serve returns on kInvalidSocket and join can
    // finish; the listener is closed only after the thread stops using it.
    stop_ = true;
    winsock::shutdown(listener_, kSdBoth);
    thread_.join();
    winsock::closesocket(listener_);
  }
  std::string Url(int mebibytes) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + std::to_string(mebibytes);
  }

 private:
  void Serve() {
    while (!stop_) {
      TSocket s = winsock::accept(listener_, nullptr);
      if (s == kInvalidSocket) return;
      std::string request;
      char buf[4096];
      // The request is read until the blank line ending the header, or until the peer closes or
      // fails.
      while (request.find("\r\n\r\n") == std::string::npos) {
        const int n = winsock::recv(s, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, static_cast<size_t>(n));
      }
      const size_t slash = request.find('/');
      // With a request such as "GET /256 HTTP/1.1", atoll parses from after the first slash and
      // stops at the space, giving 256; with no slash the body is empty.
      const int64_t mebibytes = slash == std::string::npos ? 0 : std::atoll(request.c_str() + slash + 1);
      const std::string header = "HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                                 std::to_string(mebibytes * kMiB) + "\r\n\r\n";
      // Each send may take only part of the buffer, so the inner loop resends the rest; the first
      // failing send stops the whole document.
      bool ok = winsock::send(s, header.data(), static_cast<int>(header.size()), 0) > 0;
      for (int64_t i = 0; ok && i < mebibytes; ++i) {
        for (size_t done = 0; ok && done < block_.size();) {
          const int n = winsock::send(s, block_.data() + done, static_cast<int>(block_.size() - done), 0);
          ok = n > 0;
          if (ok) done += static_cast<size_t>(n);
        }
      }
      // The server closes its sending side, then drains until the client closes, so the client
      // reads everything before the socket goes away.
      winsock::shutdown(s, kSdSend);
      while (winsock::recv(s, buf, sizeof buf, 0) > 0) {
      }
      winsock::closesocket(s);
    }
  }

  std::string block_;
  TSocket listener_;
  uint16_t port_ = 0;
  // Atomic because the destructor writes it while the server thread reads it.
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // ru_maxrss is the process's peak resident size, which only grows, so later readings are never
  // below earlier ones.
  return usage.ru_maxrss;
}

int64_t FileSize(const std::string& path) {
  TFileStream f(path, TFileStream::fmOpenRead);
  return f.Size();
}

// One GET into a file; false when it did not bring the whole document.
bool ClientDownload(const std::string& url, const std::string& path, int64_t expected) {
  THttpCli cli;
  {
    // The inner scope closes the file before FileSize reopens it, so the size counts every byte
    // the client wrote.
    TFileStream out(path, TFileStream::fmCreate);
    cli.SetRcvdStream(&out);
    cli.SetTimeout(300);
    cli.SetURL(url);
    cli.Get();
  }
  // A download counts only with status 200, no client error and a file of exactly the document's
  // size.
  return cli.StatusCode() == 200 && cli.ErrorCode() == 0 && FileSize(path) == expected;
}

bool CurlDownload(const std::string& url, const std::string& path, int64_t expected) {
  const auto result = testing_support::RunTool({"curl", "-s", "-S", "-o", path, url}, 300);
  return result.exit_code == 0 && FileSize(path) == expected;
}

}  // namespace

int main() {
  if (!testing_support::HaveTool("curl")) {
    std::fprintf(stderr, "curl is not installed; run scripts/install-deps.sh\n");
    return 1;
  }
  testing_support::TempDir dir;
  DocumentServer server;
  const std::string ours = dir.File("client.bin");
  const std::string theirs = dir.File("curl.bin");

  const long before = PeakKiB();
  // The 16 MiB run comes first so the client's fixed buffers are already in after_small; growth
  // from there to after_large is what would scale with the document.
  if (!ClientDownload(server.Url(16), ours, 16 * kMiB)) return std::fprintf(stderr, "16 MiB download failed\n"), 1;
  const long after_small = PeakKiB();

  constexpr int kLarge = 256;
  bool ok = true;
  double best_ours = 1e30, best_curl = 1e30;
  for (int round = 0; round < 3 && ok; ++round) {
    // The two sides alternate each round; once a download fails, `ok &&` skips every later
    // download, and the loop ends.
    best_ours = std::min(best_ours, bench::SecondsOf([&] { ok = ok && ClientDownload(server.Url(kLarge), ours, kLarge * kMiB); }));
    best_curl = std::min(best_curl, bench::SecondsOf([&] { ok = ok && CurlDownload(server.Url(kLarge), theirs, kLarge * kMiB); }));
  }
  if (!ok) return std::fprintf(stderr, "a %d MiB download failed\n", kLarge), 1;
  const long after_large = PeakKiB();
  // Only the first MiB of each file is compared; both files already passed the full size check.
  ok = ReadFileBytes(ours).substr(0, kMiB) == ReadFileBytes(theirs).substr(0, kMiB);

  std::printf("document: %d MiB into a file, best of 3\n", kLarge);
  std::printf("THttpCli: %.3f s, %.0f MiB/s\n", best_ours, kLarge / best_ours);
  std::printf("curl -o:  %.3f s, %.0f MiB/s\n", best_curl, kLarge / best_curl);
  // Curl's time over ours: 0.60 s against 0.50 s gives 1.20, and above 1.0 means the client was
  // faster.
  std::printf("throughput ratio (THttpCli / curl): %.2f (at least 1.0 wanted)\n", best_curl / best_ours);
  std::printf("peak memory: %ld KiB at start, %ld KiB after 16 MiB, %ld KiB after %d MiB (growth %ld KiB)\n", before,
              after_small, after_large, kLarge, after_large - after_small);
  if (!ok) return std::fprintf(stderr, "the two downloads differ\n"), 1;
  return 0;
}
