/*
 * Runs a SOCKS server for a single connection on its own thread. The constructor opens a loopback
 * listener and starts Serve. Serve reads the client's request by its version byte, plays the
 * scripted replies, stores the request and any authentication, and then sets done_. The test
 * thread reads the results through Request and Authentication, which poll done_. The destructor
 * shuts both sockets down so that Serve's blocked accept or recv returns before the join.
 */
#include "tests/socket/socks_script_peer.h"

#include <chrono>

#include "tests/socket/test_peer.h"

namespace socket_test {

using namespace winsock;

SocksScriptPeer::SocksScriptPeer(SocksScript script) : script_(std::move(script)) {
  listener_ = ListenOnLoopback(port_);
  thread_ = std::thread([this] { Serve(); });
}

// Shutting down both sockets wakes Serve if it is blocked in accept or recv. connection_ is atomic
// because Serve sets and clears it while this runs.
SocksScriptPeer::~SocksScriptPeer() {
  winsock::shutdown(listener_, kSdBoth);
  if (connection_ != kInvalidSocket) winsock::shutdown(connection_, kSdBoth);
  thread_.join();
  winsock::closesocket(listener_);
}

// Polls every 10 ms for up to 3000 rounds, about 30 s. It returns false if Serve never got as far
// as storing the request.
bool SocksScriptPeer::AwaitDone() const {
  for (int i = 0; i < 3000 && !done_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return done_;
}

std::string SocksScriptPeer::Request() const { return AwaitDone() ? request_ : std::string(); }

std::string SocksScriptPeer::Authentication() const { return AwaitDone() ? authentication_ : std::string(); }

// Reads one byte at a time, so nothing past the current field is taken. Later bytes stay for the
// next step.
bool SocksScriptPeer::ReadExactly(TSocket s, size_t n, std::string& into) {
  for (char c; n > 0; --n) {
    if (winsock::recv(s, &c, 1, 0) != 1) return false;
    into += c;
  }
  return true;
}

bool SocksScriptPeer::ReadUntilZero(TSocket s, std::string& into) {
  for (char c = 1; c != 0;) {
    if (winsock::recv(s, &c, 1, 0) != 1) return false;
    into += c;
  }
  return true;
}

void SocksScriptPeer::Serve() {
  TSocket s = winsock::accept(listener_, nullptr);
  if (s == kInvalidSocket) return;
  connection_ = s;
  std::string r;
  bool ok = ReadExactly(s, 1, r);
  // For SOCKS 4 this reads the 8-byte header and the NUL-ended user id. An address of 0.0.0.x with
  // x nonzero marks 4A, which has a NUL-ended host name after it.
  if (ok && r[0] == 4) {
    ok = ReadExactly(s, 7, r) && ReadUntilZero(s, r);
    if (ok && r[4] == 0 && r[5] == 0 && r[6] == 0 && r[7] != 0) ok = ReadUntilZero(s, r);  // 4A: the host name
  } else if (ok && r[0] == 5) {
    std::string greeting = r;
    // The SOCKS 5 greeting is a count of methods followed by that many method bytes.
    ok = ReadExactly(s, 1, greeting) && ReadExactly(s, static_cast<unsigned char>(greeting[1]), greeting);
    const std::string first = script_.reply_with_method ? script_.method_reply + script_.reply : script_.method_reply;
    ok = ok && winsock::send(s, first.data(), static_cast<int>(first.size()), 0) > 0;
    // When method 2 is chosen, this reads the user/password sub-negotiation: version,
    // length-prefixed user, length-prefixed password. Any reply other than success ends the script
    // here.
    if (ok && script_.method_reply.size() == 2 && script_.method_reply[1] == 2) {
      ok = ReadExactly(s, 2, authentication_) &&
           ReadExactly(s, static_cast<unsigned char>(authentication_[1]), authentication_) &&
           ReadExactly(s, 1, authentication_) &&
           ReadExactly(s, static_cast<unsigned char>(authentication_.back()), authentication_);
      ok = ok && winsock::send(s, script_.auth_reply.data(), static_cast<int>(script_.auth_reply.size()), 0) > 0;
      ok = ok && script_.auth_reply == std::string("\x01\x00", 2);
    }
    r.clear();
    // Reads the 5 request bytes up to the address-length byte, then that many bytes plus the
    // 2-byte port. That is the layout of a request that carries a host name.
    ok = ok && ReadExactly(s, 5, r) && ReadExactly(s, static_cast<unsigned char>(r[4]) + 2u, r);
  } else {
    ok = false;
  }
  // request_ is stored before done_ is set, so a reader that sees done_ also sees the request.
  request_ = r;
  done_ = true;
  if (ok && !script_.reply_with_method)
    winsock::send(s, script_.reply.data(), static_cast<int>(script_.reply.size()), 0);
  // Wait for the client to close.
  for (char c; !script_.close && winsock::recv(s, &c, 1, 0) > 0;) {
  }
  connection_ = kInvalidSocket;
  winsock::closesocket(s);
}

}  // namespace socket_test
