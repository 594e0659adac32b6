// Loopback throughput of the socket's send queue against a plain blocking
// send loop of the same bytes to the same kind of peer, in one run, with the
// allocations the queue makes per send in the steady state.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "platform/messages/application.h"
#include "platform/messages/pumped_wait.h"
#include "platform/winsock/winsock.h"
#include "socket/wsocket.h"

using namespace winsock;

namespace {
// Counts each call of the replaced global operator new, from any thread. Relaxed order is enough
// because the counter is only read as a total between sends.
std::atomic<long> allocations{0};
}

// This replaces the global allocator so SendQueue can count the allocations made per send. A
// request for zero bytes asks malloc for one byte, so a usable pointer still comes back. Failure
// throws std::bad_alloc.
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Both forms free what the malloc above returned; the sized form ignores the size.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Clock = std::chrono::steady_clock;

// A peer on 127.0.0.1 that reads and drops everything, counting the bytes.
class Sink {
 public:
  // getsockname reads back the port the listener ended up bound to, which Port reports. The thread
  // takes one connection and reads until recv returns 0 or less, which happens once the client
  // shuts down its send side or closes.
  Sink() {
    listener_ = winsock::socket(kAfInet, kSockStream, kIpProtoTcp);
    TSockAddrIn a;
    a.sin_addr = winsock::inet_addr("127.0.0.1");
    winsock::bind(listener_, a);
    winsock::listen(listener_, 1);
    winsock::getsockname(listener_, a);
    port_ = ToHost16(a.sin_port);
    thread_ = std::thread([this] {
      TSocket s = winsock::accept(listener_, nullptr);
      std::vector<char> buffer(1 << 18);
      for (int n; (n = winsock::recv(s, buffer.data(), static_cast<int>(buffer.size()), 0)) > 0;)
        received_.fetch_add(n, std::memory_order_relaxed);
      winsock::closesocket(s);
    });
  }
  // join blocks until the client has ended its sending, so each user must shut down or close its
  // socket before the Sink is destroyed.
  ~Sink() {
    thread_.join();
    winsock::closesocket(listener_);
  }
  uint16_t Port() const { return port_; }
  long Received() const { return received_.load(); }

 private:
  TSocket listener_;
  uint16_t port_ = 0;
  std::atomic<long> received_{0};
  std::thread thread_;
};

// The inner loop repeats send until the whole chunk is taken. The clock stops only once the sink
// has counted at least `total` bytes, so bytes still sitting in kernel buffers are included in the
// time.
double PlainLoop(int write_size, long total) {
  Sink sink;
  TSocket s = winsock::socket(kAfInet, kSockStream, kIpProtoTcp);
  TSockAddrIn a;
  a.sin_port = ToNetwork16(sink.Port());
  a.sin_addr = winsock::inet_addr("127.0.0.1");
  winsock::connect(s, a);
  std::string chunk(write_size, 'p');
  const auto start = Clock::now();
  for (long sent = 0; sent < total; sent += write_size)
    for (int done = 0; done < write_size;) done += winsock::send(s, chunk.data() + done, write_size - done, 0);
  winsock::shutdown(s, kSdSend);
  while (sink.Received() < total) std::this_thread::yield();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  winsock::closesocket(s);
  return seconds;
}

struct QueueResult {
  double seconds;
  double allocations_per_send;
};

// The first tenth of the sends is warm-up. The counter starts negative at the first steady send
// and has the final count added after the last drain. For example, 1 KiB writes of 256 MiB give
// 262144 sends, 26214 of them warm-up, so the count is divided by 235930.
QueueResult SendQueue(int write_size, long total) {
  Sink sink;
  TCustomWSocket socket;
  socket.SetAddr("127.0.0.1");
  socket.SetPort(std::to_string(sink.Port()));
  socket.Connect();
  PumpedWait([&] { return socket.State() == wsConnected; }, 5000);
  std::string chunk(write_size, 'q');
  const long sends = total / write_size;
  const long warm_up = sends / 10;
  long steady_allocations = 0;
  const auto start = Clock::now();
  for (long i = 0; i < sends; ++i) {
    if (i == warm_up) steady_allocations = -allocations.load();
    socket.Send(chunk.data(), write_size);
    // What the kernel does not take waits in the queue: let the write notices
    // drain it now and then, as a program's message loop would.
    if ((i + 1) % (256 * 1024 / write_size + 1) == 0) {
      socket.DrainSendQueue();
      Application().ProcessMessages();
    }
  }
  // The rest of the queue is drained before the allocation count is closed and before the send
  // side is shut down.
  socket.DrainSendQueue();
  steady_allocations += allocations.load();
  socket.ShutdownHandle(kSdSend);
  while (sink.Received() < sends * write_size) std::this_thread::yield();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  socket.Close();
  return {seconds, static_cast<double>(steady_allocations) / static_cast<double>(sends - warm_up)};
}

}  // namespace

int main() {
  const struct {
    const char* name;
    int write_size;
    long total;
  } cases[] = {
      {"60-byte lines", 60, 16L << 20},
      {"1 KiB writes", 1024, 256L << 20},
      {"64 KiB writes", 65536, 512L << 20},
  };
  std::printf("ratio wanted: at least 0.8 for 64 KiB writes, 0.9 for the others\n");
  std::printf("%-14s %12s %12s %8s %16s\n", "case", "plain MB/s", "queue MB/s", "ratio", "allocs per send");
  for (const auto& c : cases) {
    // Best of three runs each, interleaved, to keep the machine's noise out.
    double plain = 1e9;
    // The kept result is the fastest run, so its allocation figure belongs to that same run.
    QueueResult queue{1e9, 0};
    for (int run = 0; run < 3; ++run) {
      plain = std::min(plain, PlainLoop(c.write_size, c.total));
      const QueueResult r = SendQueue(c.write_size, c.total);
      if (r.seconds < queue.seconds) queue = r;
    }
    const double mb = static_cast<double>(c.total) / (1 << 20);
    // MB here means 2^20 bytes. The ratio is plain seconds over queue seconds, i.e. queue
    // throughput relative to the plain loop.
    std::printf("%-14s %12.0f %12.0f %8.2f %16.3f\n", c.name, mb / plain, mb / queue.seconds, plain / queue.seconds,
                queue.allocations_per_send);
  }
  return 0;
}
