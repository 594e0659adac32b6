#pragma once

// A scripted SOCKS server on 127.0.0.1: it takes one connection, reads the
// client's SOCKS 4/4A or SOCKS 5 messages, answers with the replies it was
// given, and keeps what it read for the test to check.

#include <atomic>
#include <string>
#include <thread>

#include "platform/winsock/winsock.h"

namespace socket_test {

struct SocksScript {
  std::string method_reply = std::string("\x05\x00", 2);  // SOCKS 5 only
  std::string auth_reply = std::string("\x01\x00", 2);    // when method 2 was chosen
  std::string reply;                                       // answer to the request, with any data behind it
  // SOCKS 5: the method reply and the answer go out together, at once after
  // the greeting, without waiting for the request.
  bool reply_with_method = false;
  // Closes once its script is played instead of waiting for the client.
  bool close = false;
};

class SocksScriptPeer {
 public:
  explicit SocksScriptPeer(SocksScript script);
  ~SocksScriptPeer();

  uint16_t Port() const { return port_; }
  std::string PortText() const { return std::to_string(port_); }
  // The request (and the authentication) the client sent. They wait until
  // the peer has read the request: a reply sent with the method reply
  // reaches the client before that.
  std::string Request() const;
  std::string Authentication() const;

 private:
  void Serve();
  bool ReadExactly(winsock::TSocket s, size_t n, std::string& into);
  bool ReadUntilZero(winsock::TSocket s, std::string& into);
  bool AwaitDone() const;

  SocksScript script_;
  winsock::TSocket listener_ = winsock::kInvalidSocket;
  std::atomic<winsock::TSocket> connection_{winsock::kInvalidSocket};
  uint16_t port_ = 0;
  std::string request_;
  std::string authentication_;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

}  // namespace socket_test
