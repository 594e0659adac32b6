// Line mode on a large arrival: lines per second for 4 MiB of 64-byte lines,
// and the time for twice as much, which must be about twice the time
// (splitting is linear in the arrival, not quadratic).

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/messages/pumped_wait.h"
#include "platform/winsock/winsock.h"
#include "socket/sync_wsocket.h"

using namespace winsock;

namespace {

using Clock = std::chrono::steady_clock;

size_t largest_arrival = 0;  // bytes already waiting when the clock started

std::string Lines(size_t bytes) {
  std::string data;
  data.reserve(bytes);
  for (size_t i = 0; data.size() < bytes; ++i) {
    std::string line = "line " + std::to_string(i) + " ";
    line.resize(62, '.');
    data += line + "\r\n";
  }
  return data;
}

// Seconds from the moment everything has been sent until the last line is delivered.
double Run(const std::string& data) {
  TSocket listener = winsock::socket(kAfInet, kSockStream, kIpProtoTcp);
  TSockAddrIn a;
  a.sin_addr = winsock::inet_addr("127.0.0.1");
  winsock::bind(listener, a);
  winsock::listen(listener, 1);
  winsock::getsockname(listener, a);
  std::atomic<bool> sent{false};
  std::atomic<size_t> handed{0};
  std::thread peer([&] {
    TSocket s = winsock::accept(listener, nullptr);
    for (size_t done = 0; done < data.size();) {
      const int n = winsock::send(s, data.data() + done, static_cast<int>(std::min<size_t>(data.size() - done, 1 << 16)), 0);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
      handed = done;
    }
    sent = true;
    char c;
    winsock::recv(s, &c, 1, 0);  // until the client closes
    winsock::closesocket(s);
  });

  TWSocket socket;
  socket.SetLineMode(true);
  size_t lines = 0;
  char line[128];
  socket.OnDataAvailable = [&](TObject*, uint16_t) {
    socket.Receive(line, sizeof line);
    ++lines;
  };
  socket.SetAddr("127.0.0.1");
  socket.SetPort(std::to_string(ToHost16(a.sin_port)));
  bool connected = false;
  socket.OnSessionConnected = [&](TObject*, uint16_t) { connected = true; };
  socket.Connect();
  PumpedWait([&] { return connected; }, 5000);
  // Let the whole arrival pile up in the kernel (as far as it holds it) before reading.
  socket.SuspendEvents();
  for (int i = 0; i < 60 && !sent; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const auto start = Clock::now();
  const size_t waiting = handed;
  socket.ResumeEvents();
  const size_t expected = data.size() / 64;
  PumpedWait([&] { return lines >= expected; }, 60000);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  socket.Close();
  peer.join();
  winsock::closesocket(listener);
  if (lines != expected) std::fprintf(stderr, "only %zu of %zu lines\n", lines, expected);
  largest_arrival = std::max(largest_arrival, waiting);
  return seconds;
}

double Best(const std::string& data) {
  double best = 1e9;
  for (int i = 0; i < 5; ++i) best = std::min(best, Run(data));
  return best;
}

}  // namespace

int main() {
  const std::string four = Lines(4 << 20);
  const std::string eight = Lines(8 << 20);
  const double t4 = Best(four);
  const double t8 = Best(eight);
  std::printf("4 MiB of 64-byte lines: %.0f lines/s (%.1f ms)\n", (four.size() / 64) / t4, t4 * 1000);
  std::printf("8 MiB of 64-byte lines: %.0f lines/s (%.1f ms)\n", (eight.size() / 64) / t8, t8 * 1000);
  std::printf("time ratio 8 MiB / 4 MiB: %.2f (2 is linear, 4 quadratic)\n", t8 / t4);
  std::printf("largest amount waiting in one go: %.1f MiB\n", largest_arrival / 1048576.0);
  return 0;
}
