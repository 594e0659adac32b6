/*
 * Starts the Python peers the HTTP tests talk to, each in a temporary folder of its own, and reads
 * back what they recorded. ScriptServer and FileServer take ports from ClosedPort, launch the
 * interpreter as a background process logging to a file, and count as started once their ports
 * accept connections. SocksReplyPeer writes each reply to a file, passes the files as arguments
 * and waits for the script's "listening" marker. Request records are the ".req" files of a records
 * folder, read in name order.
 */
#include "tests/http/http_peers.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/core/files.h"
#include "tests/socket/test_peer.h"

namespace http_test {

namespace {

const std::string kPython = "/usr/bin/python3";

// Peer scripts are looked up under tests/peers of the source directory the build names.
std::string Peer(const std::string& script) { return std::string(MOSAIKUM_SOURCE_DIR) + "/tests/peers/" + script; }

std::vector<std::string> RecordNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // Only names longer than ".req" and ending in it count, so the "listening" marker and other
    // files are skipped.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".req") == 0) names.push_back(name);
  }
  // Name order is the order that Requests and RecordedFiles report.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::vector<std::string> RecordedFiles(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& name : RecordNames(folder)) files.push_back(ReadFileBytes(folder + name));
  return files;
}

ScriptServer::ScriptServer() : port_(socket_test::ClosedPort()), second_port_(socket_test::ClosedPort()) {
  ForceDirectories(dir_.Folder() + "records");
  process_ = std::make_unique<testing_support::BackgroundProcess>(
      std::vector<std::string>{kPython, Peer("http_script_server.py"), std::to_string(port_),
                               std::to_string(second_port_), dir_.Folder() + "records"},
      dir_.File("server.log"));
  // Started only when both ports listen, since tests redirect from one port to the other.
  started_ = testing_support::WaitUntilListening(port_) && testing_support::WaitUntilListening(second_port_);
  // Those two probes were connections without a request; the server saw them close.
}

std::string ScriptServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<Recorded> ScriptServer::Requests() const {
  const std::string folder = dir_.Folder() + "records/";
  std::vector<Recorded> requests;
  for (const auto& name : RecordNames(folder)) {
    // "<number>-<port>.req"
    const size_t dash = name.find('-');
    // The port is the text after the first dash; stoi stops at ".req", so "3-40123.req" gives
    // 40123.
    requests.push_back({static_cast<uint16_t>(std::stoi(name.substr(dash + 1))), ReadFileBytes(folder + name)});
  }
  return requests;
}

FileServer::FileServer() : port_(socket_test::ClosedPort()) {
  ForceDirectories(Folder());
  process_ = std::make_unique<testing_support::BackgroundProcess>(
      std::vector<std::string>{kPython, "-m", "http.server", "--bind", "127.0.0.1", "--directory", Folder(),
                               std::to_string(port_)},
      dir_.File("server.log"));
  started_ = testing_support::WaitUntilListening(port_, 10000);
}

std::string FileServer::Url(const std::string& name) const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/" + name;
}

SocksReplyPeer::SocksReplyPeer(const std::vector<std::string>& replies, const std::string& behaviour)
    : port_(socket_test::ClosedPort()) {
  ForceDirectories(dir_.Folder() + "records");
  std::vector<std::string> argv{kPython, Peer("socks_reply_peer.py"), std::to_string(port_),
                                dir_.Folder() + "records", behaviour};
  for (size_t i = 0; i < replies.size(); ++i) {
    const std::string file = dir_.File("reply" + std::to_string(i));
    WriteFileBytes(file, replies[i]);
    argv.push_back(file);
  }
  process_ = std::make_unique<testing_support::BackgroundProcess>(argv, dir_.File("peer.log"));
  const std::string ready = dir_.Folder() + "records/listening";
  // Polls every 20 ms up to 500 times, about ten seconds, for the marker the script writes once it
  // listens.
  for (int i = 0; i < 500 && !FileExists(ready); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  started_ = FileExists(ready);
}

std::vector<std::string> SocksReplyPeer::Requests() const { return RecordedFiles(dir_.Folder() + "records/"); }

bool SocksReplyPeer::WaitForRequests(size_t count) const {
  // Up to 1000 polls of 10 ms; the count is checked again after the loop so the result reflects
  // the last state, not the loop's end.
  for (int i = 0; i < 1000 && RecordNames(dir_.Folder() + "records/").size() < count; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return RecordNames(dir_.Folder() + "records/").size() >= count;
}

}  // namespace http_test
