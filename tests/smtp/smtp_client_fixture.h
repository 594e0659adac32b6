#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "smtp/smtp_cli.h"
#include "tests/peers/smtp_peers.h"

// A client on 127.0.0.1 whose request ends and trace the test can see.
class SmtpClientTest : public ::testing::Test {
 protected:
  struct Done {
    TSmtpRequest kind;
    int error;
  };

  SmtpClientTest();
  // Starts a request and waits (bounded) for its OnRequestDone; its error,
  // or -1 when none came in time.
  int Run(const std::function<void()>& start, int timeout_ms = 15000);
  // Pumps messages until the trace holds the line (bounded).
  bool WaitForTrace(const std::string& line, int timeout_ms = 10000);
  bool Traced(const std::string& line) const;
  void SetRecipients(const std::vector<std::string>& lines);
  void SetBody(const std::vector<std::string>& lines);

  TSmtpCli client;
  std::vector<Done> done;
  std::vector<std::string> trace;
  std::vector<std::string> commands;
};

// The client against a scripted peer on 127.0.0.1.
class SmtpPeerTest : public SmtpClientTest {
 protected:
  void SetUp() override;
  // Starts a peer playing the steps and points the client at it.
  void Play(const std::vector<std::string>& steps);
  // Aborts the session and gives what the peer read.
  std::string PeerLog();

  std::unique_ptr<smtp_peers::ScriptPeer> peer;
};
