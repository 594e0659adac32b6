#pragma once

// The SMTP servers the tests talk to, each started on 127.0.0.1 by the test
// and stopped when the object goes: aiosmtpd (a real server) and a scripted
// peer that plays given replies and logs what it read.

#include <memory>
#include <string>
#include <vector>

#include "tests/support/background_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tools.h"

namespace smtp_peers {

// Empty when /usr/bin/python3 has aiosmtpd; otherwise what is missing, for
// MISSING_PREREQUISITE (tools.h).
std::string AiosmtpdMissing();

class AiosmtpdServer {
 public:
  // With a user, AUTH PLAIN, LOGIN and CRAM-MD5 accept only that user and
  // password, and a mail needs a login first.
  explicit AiosmtpdServer(const std::string& user = "", const std::string& password = "");
  uint16_t Port() const { return port_; }
  std::string PortText() const { return std::to_string(port_); }
  // Waits (bounded) for message n; empty when it did not come.
  std::string Message(int n, int timeout_ms = 10000) const;
  // Login, sender and recipients of message n, one per line.
  std::vector<std::string> Envelope(int n) const;
  const testing_support::TempDir& Folder() const { return dir_; }

 private:
  testing_support::TempDir dir_;
  std::unique_ptr<testing_support::BackgroundProcess> process_;
  uint16_t port_ = 0;
};

class ScriptPeer {
 public:
  // `script` is the JSON list of steps of tests/peers/smtp_script_peer.py.
  explicit ScriptPeer(const std::string& script);
  uint16_t Port() const { return port_; }
  std::string PortText() const { return std::to_string(port_); }
  // What the peer read, once it has ended its script (bounded wait).
  std::string Log(int timeout_ms = 10000) const;

 private:
  testing_support::TempDir dir_;
  std::unique_ptr<testing_support::BackgroundProcess> process_;
  uint16_t port_ = 0;
};

// Steps of a ScriptPeer's script.
std::string Send(const std::string& text);
std::string Read(int lines = 1);
std::string ReadData();
std::string Sleep(double seconds);
std::string Hold();
std::string Close();
// Closes with a reset instead of an orderly close.
std::string Reset();
// The line `count` times at once; with count 0 for ever, until the client closes.
std::string Flood(const std::string& line, int count = 0);
// The line and its CR LF a byte at a time, `every` seconds apart.
std::string Drip(const std::string& line, double every);
std::string Script(const std::vector<std::string>& steps);
// The greeting and replies of a plain session up to and with the HELO.
std::vector<std::string> Greeting();

// A message taken apart by Python's email package (tests/peers/mail_parts.py).
struct MailPart {
  std::string content_type;
  std::string content_id;
  std::string content;  // decoded: text as UTF-8, pictures as their bytes
};
struct ParsedMail {
  std::string content_type;
  std::string subject;  // decoded, as UTF-8
  std::vector<MailPart> parts;
};
ParsedMail ParseMail(const std::string& message);

}  // namespace smtp_peers
