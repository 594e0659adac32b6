/*
 * Every client gets a fixed host and sign-on and records each request end, display line and
 * command line into vectors the tests inspect. Run and WaitForTrace pump the message loop with a
 * bound, because the client's events arrive only through it. SmtpPeerTest adds a scripted peer:
 * Play starts it and points the client at its port, and PeerLog aborts the session before
 * returning what the peer read.
 */
#include "tests/smtp/smtp_client_fixture.h"

#include <algorithm>

#include "platform/messages/application.h"
#include "platform/messages/pumped_wait.h"

SmtpClientTest::SmtpClientTest() {
  client.SetHost("127.0.0.1");
  client.SetSignOn("client.test");
  client.OnRequestDone = [this](TObject*, TSmtpRequest kind, uint16_t error) { done.push_back({kind, error}); };
  client.OnDisplay = [this](TObject*, const std::string& msg) { trace.push_back(msg); };
  client.OnCommand = [this](TObject*, const std::string& msg) { commands.push_back(msg); };
}

int SmtpClientTest::Run(const std::function<void()>& start, int timeout_ms) {
  const size_t before = done.size();
  start();
  // Only an end arriving after start counts, since earlier ends stay in done; -1 means none came
  // within timeout_ms.
  if (PumpedWait([&] { return done.size() > before; }, timeout_ms) != TWaitResult::wrDone) return -1;
  return done.back().error;
}

bool SmtpClientTest::Traced(const std::string& line) const {
  return std::find(trace.begin(), trace.end(), line) != trace.end();
}

bool SmtpClientTest::WaitForTrace(const std::string& line, int timeout_ms) {
  return PumpedWait([&] { return Traced(line); }, timeout_ms) == TWaitResult::wrDone;
}

void SmtpClientTest::SetRecipients(const std::vector<std::string>& lines) {
  TStringList list(lines);
  client.SetRcptName(list);
}

void SmtpClientTest::SetBody(const std::vector<std::string>& lines) {
  TStringList list(lines);
  client.SetMailMessage(list);
}

void SmtpPeerTest::SetUp() {
  // The peers run on the Python that has aiosmtpd.
  if (!smtp_peers::AiosmtpdMissing().empty()) MISSING_PREREQUISITE(smtp_peers::AiosmtpdMissing());
}

void SmtpPeerTest::Play(const std::vector<std::string>& steps) {
  peer = std::make_unique<smtp_peers::ScriptPeer>(smtp_peers::Script(steps));
  ASSERT_NE(peer->Port(), 0) << "the scripted peer did not start";
  client.SetPort(peer->PortText());
}

std::string SmtpPeerTest::PeerLog() {
  client.Abort();
  Application().ProcessMessages();  // the aborted request's end
  return peer->Log();
}
