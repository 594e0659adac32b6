#pragma once

// A peer on 127.0.0.1 for the socket tests: a blocking server on a thread of
// its own that takes one connection and echoes, sends and closes, resets, or
// collects what it receives.

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/winsock/winsock.h"

namespace socket_test {

class TestPeer {
 public:
  // kSendOnCue sends the pieces like kSendAndClose but waits for one byte
  // from the client before each piece after the first, so each is an
  // arrival of its own. kCollectOnCue collects like kCollect but reads
  // nothing before Cue(), so the client's sends back up until then.
  // kSendAndResetOnCue waits for Cue(), then sends the payload and resets.
  enum Mode { kEcho, kSendAndClose, kReset, kCollect, kSendOnCue, kCollectOnCue, kSendAndResetOnCue };

  explicit TestPeer(Mode mode, std::string payload = {});
  // kSendAndClose with the pieces sent apart, a little time between them.
  TestPeer(Mode mode, std::vector<std::string> pieces);
  ~TestPeer();

  uint16_t Port() const { return port_; }
  std::string PortText() const { return std::to_string(port_); }
  // What the peer received (kCollect), once the connection has ended.
  std::string Collected();
  // Lets a kCollectOnCue peer start reading; safe from any thread.
  void Cue();

 private:
  void Serve();

  Mode mode_;
  std::vector<std::string> pieces_;
  winsock::TSocket listener_ = winsock::kInvalidSocket;
  std::atomic<winsock::TSocket> connection_{winsock::kInvalidSocket};
  uint16_t port_ = 0;
  std::string collected_;
  std::atomic<bool> cued_{false};
  std::atomic<bool> finished_{false};
  std::thread thread_;
};

// A blocking listener on 127.0.0.1 and a free port; its port goes into `port`.
winsock::TSocket ListenOnLoopback(uint16_t& port);

// A port on 127.0.0.1 where nobody listens.
uint16_t ClosedPort();

}  // namespace socket_test
