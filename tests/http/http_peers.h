#pragma once

// Real servers on 127.0.0.1 for the HTTP client's tests, started by the
// tests and stopped when the object goes.

#include <memory>
#include <string>
#include <vector>

#include "tests/support/background_process.h"
#include "tests/socket/test_peer.h"
#include "tests/support/temp_dir.h"

namespace http_test {

// A request as a server received it.
struct Recorded {
  uint16_t port = 0;  // the port it arrived at
  std::string bytes;
};

// tests/peers/http_script_server.py: answers by path on two ports and keeps
// every request's bytes.
class ScriptServer {
 public:
  ScriptServer();
  bool Started() const { return started_; }
  uint16_t Port() const { return port_; }
  uint16_t SecondPort() const { return second_port_; }
  std::string Url(const std::string& path) const;
  // The requests received so far, in arrival order.
  std::vector<Recorded> Requests() const;

 private:
  testing_support::TempDir dir_;
  uint16_t port_;
  uint16_t second_port_;
  std::unique_ptr<testing_support::BackgroundProcess> process_;
  bool started_ = false;
};

// The Python standard library's own file server over a temporary folder.
class FileServer {
 public:
  FileServer();
  bool Started() const { return started_; }
  uint16_t Port() const { return port_; }
  std::string Folder() const { return dir_.Folder() + "www/"; }
  std::string Url(const std::string& name) const;

 private:
  testing_support::TempDir dir_;
  uint16_t port_;
  std::unique_ptr<testing_support::BackgroundProcess> process_;
  bool started_ = false;
};

// tests/peers/socks_reply_peer.py: grants SOCKS 4 or 5 and sends the n-th
// reply in the same packet as the n-th grant, or answers SOCKS 5 as the
// behaviour named says (see the script).
class SocksReplyPeer {
 public:
  explicit SocksReplyPeer(const std::vector<std::string>& replies, const std::string& behaviour = "grant");
  bool Started() const { return started_; }
  uint16_t Port() const { return port_; }
  std::vector<std::string> Requests() const;
  // The peer writes a request down after its reply went out, so a client may
  // be done before that: waits (bounded) until `count` are there.
  bool WaitForRequests(size_t count) const;

 private:
  testing_support::TempDir dir_;
  uint16_t port_;
  std::unique_ptr<testing_support::BackgroundProcess> process_;
  bool started_ = false;
};

// Reads the numbered files of a record folder, in order.
std::vector<std::string> RecordedFiles(const std::string& folder);

}  // namespace http_test
