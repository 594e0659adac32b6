/*
 * Starts Python peers for the SMTP tests and talks to them only through files in each peer's own
 * temporary folder. Each constructor launches a script as a background process and blocks until
 * the script writes its port file, so Port is valid once construction returns. Later reads poll
 * the files the peer writes and give up after a bounded wait. The step helpers build JSON objects
 * as text, and Script joins them into the list that ScriptPeer writes to script.json before
 * starting its peer.
 */
#include "tests/peers/smtp_peers.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/core/files.h"
#include "tests/support/tools.h"

namespace smtp_peers {

namespace {

const std::string kPython = "/usr/bin/python3";

std::string PeerScript(const std::string& name) { return std::string(MOSAIKUM_SOURCE_DIR) + "/tests/peers/" + name; }

// Polls every 20 ms until the file exists and ends with `ending`, or merely exists when `ending`
// is empty. On timeout it returns an empty string, so a caller can't tell a missing file from one
// that never reached its ending.
std::string WaitForFile(const std::string& path, const std::string& ending, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    if (FileExists(path)) {
      std::string bytes = ReadFileBytes(path);
      if (ending.empty() || (bytes.size() >= ending.size() && bytes.ends_with(ending))) return bytes;
    }
    // The deadline is checked after a read, so even a timeout of 0 looks at the file once.
    if (std::chrono::steady_clock::now() > deadline) return {};
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

std::string AiosmtpdMissing() {
  // The static lambda runs the import check only once per test process, and later calls return the
  // cached text.
  static const std::string missing = [] {
    const auto result = testing_support::RunTool({kPython, "-c", "import aiosmtpd"}, 30);
    return result.exit_code == 0 ? std::string() : "python3-aiosmtpd (for /usr/bin/python3)";
  }();
  return missing;
}

AiosmtpdServer::AiosmtpdServer(const std::string& user, const std::string& password) {
  const std::string port_file = dir_.File("port");
  std::vector<std::string> argv = {kPython, PeerScript("smtp_server.py"), "--dir", dir_.Path().string(),
                                   "--port-file", port_file};
  if (!user.empty()) argv.insert(argv.end(), {"--user", user, "--password", password, "--auth-required"});
  process_ = std::make_unique<testing_support::BackgroundProcess>(argv, dir_.File("server.log"));
  // Blocks in WaitForPortFile until the script writes the port it listens on.
  port_ = testing_support::WaitForPortFile(port_file);
}

std::string AiosmtpdServer::Message(int n, int timeout_ms) const {
  // The envelope file is written after the message, so the message is whole.
  if (WaitForFile(dir_.File("msg-" + std::to_string(n) + ".env"), "\n", timeout_ms).empty()) return {};
  // Only the envelope is waited for; the .eml file is then read without a further check.
  return ReadFileBytes(dir_.File("msg-" + std::to_string(n) + ".eml"));
}

std::vector<std::string> AiosmtpdServer::Envelope(int n) const {
  std::vector<std::string> lines;
  // The wait is a fixed 10000 ms, and an envelope that never comes gives an empty vector.
  std::istringstream in(WaitForFile(dir_.File("msg-" + std::to_string(n) + ".env"), "\n", 10000));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

ScriptPeer::ScriptPeer(const std::string& script) {
  // The script has to be on disk before the process starts, because the peer gets its path through
  // --script.
  WriteFileBytes(dir_.File("script.json"), script);
  const std::string port_file = dir_.File("port");
  process_ = std::make_unique<testing_support::BackgroundProcess>(
      std::vector<std::string>{kPython, PeerScript("smtp_script_peer.py"), "--script", dir_.File("script.json"),
                               "--port-file", port_file, "--log", dir_.File("read.log")},
      dir_.File("peer.out"));
  port_ = testing_support::WaitForPortFile(port_file);
}

std::string ScriptPeer::Log(int timeout_ms) const {
  std::string log = WaitForFile(dir_.File("read.log"), "[end]\n", timeout_ms);
  // The peer ends its log with the 6-byte marker "[end]\n", which is cut off here. A log that
  // never reached the marker gives an empty string.
  return log.empty() ? log : log.substr(0, log.size() - 6);
}

namespace {

std::string JsonText(const std::string& text) {
  std::string json = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') json += '\\';
    if (c < 0x20 || c >= 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      json += escaped;
    } else {
      json += static_cast<char>(c);
    }
  }
  return json + "\"";
}

// std::to_string follows the C library's locale, which Qt takes from the
// environment: under a German one it writes "0,400000", no JSON number.
std::string JsonNumber(double value) {
  char text[32];
  // to_chars without a format writes the shortest text that reads back as the same double and
  // ignores the locale, so 0.4 gives "0.4". It writes no terminator, so the string is built from
  // the end pointer.
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

}  // namespace

std::string Send(const std::string& text) { return "{\"send\": " + JsonText(text) + "}"; }
std::string Flood(const std::string& line, int count) {
  // A count of 0 or below leaves out the count key.
  return "{\"flood\": " + JsonText(line) + (count > 0 ? ", \"count\": " + std::to_string(count) : "") + "}";
}
std::string Drip(const std::string& line, double every) {
  return "{\"drip\": " + JsonText(line) + ", \"every\": " + JsonNumber(every) + "}";
}

std::string Read(int lines) { return "{\"read\": " + std::to_string(lines) + "}"; }
std::string ReadData() { return "{\"data\": true}"; }
std::string Sleep(double seconds) { return "{\"sleep\": " + JsonNumber(seconds) + "}"; }
std::string Hold() { return "{\"hold\": true}"; }
std::string Close() { return "{\"close\": true}"; }
std::string Reset() { return "{\"reset\": true}"; }

std::string Script(const std::vector<std::string>& steps) {
  std::string json = "[";
  // The comma is added only once json holds more than the opening bracket, so two steps a and b
  // give "[a, b]" and an empty list gives "[]".
  for (const std::string& step : steps) json += (json.size() > 1 ? ", " : "") + step;
  return json + "]";
}

// The peer greets with 220, reads one line from the client and answers it with 250.
std::vector<std::string> Greeting() { return {Send("220 peer.test ready"), Read(), Send("250 peer.test")}; }

// Writes the message to a temporary file and runs mail_parts.py on it, passing the folder for the
// part files. The script prints the top-level content type on the first line and the subject on
// the second. After that comes one line per part with its content type, content id and the path of
// a file whose bytes are read into content.
ParsedMail ParseMail(const std::string& message) {
  testing_support::TempDir dir;
  WriteFileBytes(dir.File("mail.eml"), message);
  const auto result = testing_support::RunTool({kPython, PeerScript("mail_parts.py"), dir.File("mail.eml"),
                                                dir.Path().string()}, 60);
  ParsedMail mail;
  std::istringstream in(result.output);
  std::getline(in, mail.content_type);
  std::getline(in, mail.subject);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    MailPart part;
    std::string file;
    // Lines that don't yield three whitespace-separated fields are skipped.
    if (!(fields >> part.content_type >> part.content_id >> file)) continue;
    part.content = ReadFileBytes(file);
    mail.parts.push_back(std::move(part));
  }
  return mail;
}

}  // namespace smtp_peers
