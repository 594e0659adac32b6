/*
 * Runs a one-connection loopback server for the socket tests. The constructor binds a listener to
 * a port the system picks and starts a thread in Serve, which accepts once, acts by mode, closes
 * the connection and sets finished_. Cue sets the atomic flag that the cue-waiting modes block on.
 * Collected polls finished_ before reading collected_, which only the serving thread writes. The
 * destructor cues, shuts both sockets down so a blocked call returns, and joins the thread before
 * closing the listener.
 */
#include "tests/socket/test_peer.h"

#include <chrono>

namespace socket_test {

using namespace winsock;

namespace {

// Takes the port in host order and stores it in network order, as sin_port needs.
TSockAddrIn Loopback(uint16_t port) {
  TSockAddrIn a;
  a.sin_port = ToNetwork16(port);
  a.sin_addr = winsock::inet_addr("127.0.0.1");
  return a;
}

}  // namespace

TSocket ListenOnLoopback(uint16_t& port) {
  TSocket s = winsock::socket(kAfInet, kSockStream, kIpProtoTcp);
  winsock::bind(s, Loopback(0));
  winsock::listen(s, 5);
  TSockAddrIn bound;
  // bind was given port 0, so only getsockname tells which port the system chose.
  winsock::getsockname(s, bound);
  port = ToHost16(bound.sin_port);
  return s;
}

// One payload becomes a single piece, so only the first pass of the sending loop runs, with no cue
// or pause before it.
TestPeer::TestPeer(Mode mode, std::string payload) : TestPeer(mode, std::vector<std::string>{std::move(payload)}) {}

TestPeer::TestPeer(Mode mode, std::vector<std::string> pieces) : mode_(mode), pieces_(std::move(pieces)) {
  // The listener is listening before the thread starts, so Port() is valid and a client may
  // connect as soon as the constructor returns.
  listener_ = ListenOnLoopback(port_);
  thread_ = std::thread([this] { Serve(); });
}

TestPeer::~TestPeer() {
  // Wakes an accept, a receive or a wait for the cue that still waits.
  Cue();
  winsock::shutdown(listener_, kSdBoth);
  // connection_ is atomic because the serving thread sets and clears it while the destructor reads
  // it.
  if (connection_ != kInvalidSocket) winsock::shutdown(connection_, kSdBoth);
  thread_.join();
  winsock::closesocket(listener_);
}

void TestPeer::Serve() {
  // A failed accept, as after the destructor's shutdown, ends the thread without setting
  // finished_.
  TSocket s = winsock::accept(listener_, nullptr);
  if (s == kInvalidSocket) return;
  connection_ = s;
  std::string buffer(65536, '\0');
  switch (mode_) {
    case kEcho:
      for (int n; (n = winsock::recv(s, buffer.data(), 65536, 0)) > 0;)
        for (int sent = 0; sent < n;) {
          const int m = winsock::send(s, buffer.data() + sent, n - sent, 0);
          if (m <= 0) break;
          sent += m;
        }
      break;
    case kSendAndClose:
    case kSendOnCue:
      for (size_t i = 0; i < pieces_.size(); ++i) {
        char cue;
        // The cue is one byte from the client before every piece but the first; if the client
        // closes or fails first, the remaining pieces are dropped.
        if (i > 0 && mode_ == kSendOnCue && winsock::recv(s, &cue, 1, 0) != 1) break;
        if (i > 0 && mode_ == kSendAndClose) std::this_thread::sleep_for(std::chrono::milliseconds(30));
        for (size_t sent = 0; sent < pieces_[i].size();) {
          const int n = winsock::send(s, pieces_[i].data() + sent, static_cast<int>(pieces_[i].size() - sent), 0);
          if (n <= 0) break;
          sent += static_cast<size_t>(n);
        }
      }
      break;
    case kSendAndResetOnCue:
      cued_.wait(false);
      winsock::send(s, pieces_[0].data(), static_cast<int>(pieces_[0].size()), 0);
      [[fallthrough]];
    case kReset: {
      const TLinger abort_on_close{1, 0};
      // Linger on with a zero timeout makes the closesocket below abort the connection, so the
      // client sees a reset instead of an orderly close.
      winsock::setsockopt(s, kSolSocket, kSoLinger, &abort_on_close, sizeof abort_on_close);
      break;
    }
    case kCollectOnCue:
      cued_.wait(false);
      [[fallthrough]];
    case kCollect:
      for (int n; (n = winsock::recv(s, buffer.data(), 65536, 0)) > 0;) collected_.append(buffer.data(), n);
      break;
  }
  connection_ = kInvalidSocket;
  winsock::closesocket(s);
  // Set last, after the close, so a Collected that sees it reads a finished collected_.
  finished_ = true;
}

std::string TestPeer::Collected() {
  // Generous: on a loaded machine the peer's thread may wait long for its turn.
  for (int i = 0; i < 3000 && !finished_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return finished_ ? collected_ : std::string();
}

void TestPeer::Cue() {
  // Stored before the notify, so a woken waiter sees true, and a waiter that starts later does not
  // block.
  cued_ = true;
  cued_.notify_all();
}

uint16_t ClosedPort() {
  uint16_t port;
  winsock::closesocket(ListenOnLoopback(port));
  return port;
}

}  // namespace socket_test
