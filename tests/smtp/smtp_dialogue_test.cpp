// The client against a scripted server: replies that real servers seldom
// give on demand (continuation banners, refusals, silence, over-long lines).

#include <gtest/gtest.h>

#include "platform/messages/application.h"
#include "platform/messages/hidden_window.h"
#include "platform/messages/pumped_wait.h"
#include "codecs/base64.h"
#include "tests/peers/smtp_peers.h"
#include "tests/smtp/smtp_client_fixture.h"

using namespace smtp_peers;

namespace {

// Takes a by value, so the result is a copy with b appended; scripts are built from Greeting()
// plus further steps.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

using SmtpDialogue = SmtpPeerTest;

TEST_F(SmtpDialogue, ContinuationBannerConnectsOnlyAfterItsLastLine) {
  // A pause separates the two banner lines, so the test can see the first one traced while no
  // request has ended yet.
  Play({Send("220-peer.test first line"), Sleep(1), Send("220 peer.test second line"), Hold()});
  client.Connect();
  ASSERT_TRUE(WaitForTrace("< 220-peer.test first line"));
  EXPECT_TRUE(done.empty());
  // An empty start just waits for the Connect already under way.
  EXPECT_EQ(Run([] {}), 0);
  EXPECT_EQ(done.back().kind, smtpConnect);
  EXPECT_TRUE(Traced("< 220 peer.test second line"));
  EXPECT_EQ(client.State(), smtpReady);
}

TEST_F(SmtpDialogue, RefusingBannerEndsTheConnectWithItsLine) {
  Play({Send("554 no service here"), Hold()});
  // A banner outside 2xx ends the Connect with error 10004 and leaves the client unconnected, so
  // Helo throws.
  EXPECT_EQ(Run([&] { client.Connect(); }), 10004);
  EXPECT_EQ(client.ErrorMessage(), "554 no service here");
  EXPECT_THROW(client.Helo(), SmtpException);  // not connected
  // PeerLog aborts the first session so that a second Play can start a fresh peer.
  PeerLog();
  Play({Send("421 busy"), Hold()});
  EXPECT_EQ(Run([&] { client.Connect(); }), 10004);
  EXPECT_EQ(client.ErrorMessage(), "421 busy");  // this session's failure, not the last one's
}

// The server is reached where the user said, or refused in words before
// any connection: a port past the last cut to 16 bits would name another.
TEST_F(SmtpDialogue, TheServerIsReachedAsTypedOrRefusedBeforeConnecting) {
  Play({Send("220 peer.test"), Hold()});
  const std::string port = peer->PortText();
  // The peer's port plus 65536 has the same low 16 bits as the peer's port, so cutting it down
  // would reach the live peer; the client must refuse it instead.
  const std::string wrapped = std::to_string(peer->Port() + 65536);
  const auto port_refused = [](const std::string& text) {
    return "500 ESocketException: connect: WSocketResolvePort: Cannot convert port '" + text + "', Error #11004";
  };
  const std::string ipv6 = "500 IPv6 addresses are not supported (Winsock error #10047)";
  const struct {
    std::string host, port;
    int error;
    std::string response;
  } cases[] = {
      {"127.0.0.1", wrapped, 500, port_refused(wrapped)},
      {"127.0.0.1", "65536", 500, port_refused("65536")},
      {"127.0.0.1", "93616", 500, port_refused("93616")},
      // The last port is tried; nothing listens there.
      {"127.0.0.1", "65535", 10061, "500 Connection refused (Winsock error #10061)"},
      {"::1", port, 10047, ipv6},
      {"[::1]", port, 10047, ipv6},
      // A port is read by the digits it starts with: the peer greets.
      {"127.0.0.1", port + "abc", 0, "220 peer.test"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host + " port " + c.port);
    client.SetHost(c.host);
    client.SetPort(c.port);
    EXPECT_EQ(Run([&] { client.Connect(); }), c.error);
    EXPECT_EQ(client.LastResponse(), c.response);
    // On success ErrorMessage stays empty while LastResponse holds the banner; on failure both
    // hold the same text.
    EXPECT_EQ(client.ErrorMessage(), c.error == 0 ? "" : c.response);
    // State returns to ready after each case, so the next Connect in the loop is allowed.
    EXPECT_EQ(client.State(), smtpReady);
  }
}

TEST_F(SmtpDialogue, EveryRecipientReplyIsChecked) {
  const struct {
    std::string first, second;
    int result;
    std::vector<std::string> refused;
  } cases[] = {
      {"550 no such user", "250 ok", 0, {"a@x.test: 550 no such user"}},
      {"250 ok", "550 no such user", 0, {"b@x.test: 550 no such user"}},
      {"251 will forward", "250 ok", 0, {}},
      {"550 no such user", "553 bad name", 553, {"a@x.test: 550 no such user", "b@x.test: 553 bad name"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first + " / " + c.second);
    // The peer answers MAIL, two RCPT commands, DATA and the body in that order. The blank and
    // blank-only recipient lines are skipped, so only two RCPT commands arrive.
    Play(Join(Greeting(), {Read(), Send("250 sender ok"), Read(), Send(c.first), Read(), Send(c.second), Read(),
                           Send("354 go ahead"), ReadData(), Send("250 queued"), Hold()}));
    client.SetFromName("Sender <s@x.test>");
    SetRecipients({"a@x.test", "", "  ", "Bea <b@x.test>"});
    ASSERT_EQ(Run([&] { client.Connect(); }), 0);
    ASSERT_EQ(Run([&] { client.Helo(); }), 0);
    // One accepted recipient is enough for the mail to go with result 0, and the refusals are
    // listed. When both are refused, the result is 553, the second refusal's code.
    EXPECT_EQ(Run([&] { client.Mail(); }), c.result);
    EXPECT_EQ(client.RefusedRecipients(), c.refused);
    const std::string log = PeerLog();
    EXPECT_NE(log.find("MAIL FROM:<s@x.test>\r\nRCPT TO:<a@x.test>\r\nRCPT TO:<b@x.test>\r\n"), std::string::npos)
        << log;
    // With nobody to take the mail, DATA is never sent.
    EXPECT_EQ(log.find("DATA") != std::string::npos, c.result == 0) << log;
  }
}

TEST_F(SmtpDialogue, SilentServerTimesOut) {
  const std::vector<std::vector<std::string>> scripts = {{Hold()}, Join(Greeting(), {Read(), Hold()})};
  for (const auto& script : scripts) {
    Play(script);
    client.SetTimeout(1);
    // A one-step script is the bare Hold, and the wait for the banner times out. Otherwise the
    // greeting and HELO succeed and MAIL FROM times out.
    if (script.size() == 1) {
      EXPECT_EQ(Run([&] { client.Connect(); }), 10060);
    } else {
      ASSERT_EQ(Run([&] { client.Connect(); }), 0);
      ASSERT_EQ(Run([&] { client.Helo(); }), 0);
      client.SetFromName("s@x.test");
      EXPECT_EQ(Run([&] { client.MailFrom(); }), 10060);
    }
    EXPECT_EQ(client.State(), smtpReady);
    EXPECT_THROW(client.Rset(), SmtpException);  // the session is gone
    PeerLog();
  }
}

TEST_F(SmtpDialogue, AReplyCodeIsThreeDigitsThenASpaceAHyphenOrTheLineEnd) {
  const struct {
    std::string reply;
    int result;
  } cases[] = {{"250", 0}, {"250 ok", 0}, {"2500 ok", 500}, {"250ok", 500}, {"25 ok", 500}, {"25a ok", 500}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    Play({Send("220 hi"), Read(), Send(c.reply), Hold()});
    ASSERT_EQ(Run([&] { client.Connect(); }), 0);
    EXPECT_EQ(Run([&] { client.Helo(); }), c.result);
    EXPECT_EQ(client.ErrorMessage(), c.result == 0 ? "" : "500 Reply without a reply code: " + c.reply);
    EXPECT_EQ(client.State(), smtpReady);
    PeerLog();
  }
}

TEST_F(SmtpDialogue, ReplyLinesUpToTheBufferAreTakenLongerOnesFail) {
  // "220-" plus 4090 x's is a 4094-byte line, and it is taken; the 5004-byte line below fails with
  // the 4096-byte message.
  Play({Send("220-" + std::string(4090, 'x')), Send("220 ok"), Hold()});
  EXPECT_EQ(Run([&] { client.Connect(); }), 0);
  PeerLog();

  Play({Send("220 " + std::string(5000, 'x')), Hold()});
  EXPECT_EQ(Run([&] { client.Connect(); }), 500);
  EXPECT_EQ(client.ErrorMessage(), "500 Reply line longer than 4096 bytes");
  EXPECT_THROW(client.Helo(), SmtpException);
  PeerLog();
}

TEST_F(SmtpDialogue, LinesFloodingInLeaveTheMessageLoopAnswering) {
  constexpr int kLines = 2000;  // far more than one receive takes
  Play(Join(Greeting(), {Flood("250 unasked", kLines), Hold()}));
  ASSERT_EQ(Run([&] { client.Connect(); }), 0);
  int unasked = 0;
  int unasked_at_message = -1;
  // The hidden window records how many unasked lines had arrived when the posted message ran. If
  // the client read the whole flood in one handler call, that count would reach kLines.
  const HWND window = AllocateHiddenWindow([&](TMessage&) { unasked_at_message = unasked; });
  client.OnDisplay = [&](TObject*, const std::string& line) {
    // Posted from inside the socket's handler: it runs once that handler has returned.
    if (line == "< 250 unasked" && unasked++ == 0) PostMessage(window, WM_USER, 0, 0);
  };
  ASSERT_EQ(Run([&] { client.Helo(); }), 0);
  // Pumping continues until every unasked line has been displayed.
  EXPECT_EQ(PumpedWait([&] { return unasked == kLines; }, 10000), TWaitResult::wrDone) << unasked;
  ReleaseHiddenWindow(window);
  EXPECT_GE(unasked_at_message, 1);
  EXPECT_LT(unasked_at_message, kLines) << "the loop waited for the whole flood";
  EXPECT_EQ(client.State(), smtpReady);
}

// QUIT ends when the connection closes: the server's close, or the client's
// own a short while after the reply when the server holds the connection
// (not the whole time-out, which would end a sent mail's session as failed).
TEST_F(SmtpDialogue, QuitEndsWhenTheServerCloses) {
  client.SetTimeout(60);
  // Both endings are tried. The Sleep(1) after 221 lets the test see the reply before the request
  // ends.
  for (const std::string& then : {Close(), Hold()}) {
    SCOPED_TRACE(then);
    done.clear();
    Play({Send("220 hi"), Read(), Send("221 bye"), Sleep(1), then});
    ASSERT_EQ(Run([&] { client.Connect(); }), 0);
    client.Quit();
    ASSERT_TRUE(WaitForTrace("< 221 bye"));
    // Seeing 221 must not end QUIT by itself: at this point done holds only the Connect's end.
    EXPECT_EQ(done.size(), 1u);
    // The 10000 ms bound checks that QUIT ends soon after the reply even when the peer holds the
    // connection.
    EXPECT_EQ(Run([] {}, 10000), 0);
    EXPECT_EQ(done.back().kind, smtpQuit);
    EXPECT_EQ(client.ErrorMessage(), "");
  }
  // Without a connection QUIT ends at once.
  EXPECT_EQ(Run([&] { client.Quit(); }), 0);
}

TEST_F(SmtpDialogue, AuthNeedsAnEsmtpGreeting) {
  Play(Join(Greeting(), {Hold()}));
  client.SetAuthType(smtpAuthLogin);
  ASSERT_EQ(Run([&] { client.Connect(); }), 0);
  ASSERT_EQ(Run([&] { client.Helo(); }), 0);
  // After HELO rather than EHLO no ESMTP extensions are known, so AUTH ends with 500 and the text
  // checked below.
  EXPECT_EQ(Run([&] { client.Auth(); }), 500);
  EXPECT_EQ(client.LastResponse(), "500 ESMTP not supported.");
}

TEST_F(SmtpDialogue, OpenFallsBackToHeloWhenEhloIsRefused) {
  // The peer refuses EHLO with 500, so Open retries with HELO, and the chain still ends with one
  // smtpOpen.
  Play({Send("220 old.test"), Read(), Send("500 what?"), Read(), Send("250 old.test"), Hold()});
  client.SetAuthType(smtpAuthLogin);
  EXPECT_EQ(Run([&] { client.Open(); }), 0);
  EXPECT_EQ(done.size(), 1u);
  EXPECT_EQ(done.back().kind, smtpOpen);
  // With an auth type set, Open starts with EHLO; without one, the next test's log shows HELO sent
  // directly.
  EXPECT_EQ(PeerLog(), "EHLO client.test\r\nHELO client.test\r\n");
}

TEST_F(SmtpDialogue, RefusedSenderStopsTheMailChain) {
  Play(Join(Greeting(), {Read(), Send("553 bad sender"), Hold()}));
  ASSERT_EQ(Run([&] { client.Open(); }), 0);
  client.SetFromName("s@x.test");
  SetRecipients({"r@x.test"});
  // A refused MAIL FROM ends the Mail chain at once with that code, and no RCPT reaches the peer.
  EXPECT_EQ(Run([&] { client.Mail(); }), 553);
  EXPECT_EQ(done.back().kind, smtpMail);
  EXPECT_EQ(client.ErrorMessage(), "553 bad sender");
  EXPECT_EQ(PeerLog(), "HELO client.test\r\nMAIL FROM:<s@x.test>\r\n");
}

TEST_F(SmtpDialogue, MalformedCramChallenge) {
  // A 334 with no challenge text cannot be answered, so Open ends with 500.
  Play({Send("220 hi"), Read(), Send("250-peer.test"), Send("250 AUTH CRAM-MD5"), Read(), Send("334"), Hold()});
  client.SetAuthType(smtpAuthCramMD5);
  EXPECT_EQ(Run([&] { client.Open(); }), 500);
  EXPECT_EQ(client.LastResponse(), "500 Malformed MD5 Challege: 334");
}

TEST_F(SmtpDialogue, CredentialsGoOnTheWireButNeverIntoTheTrace) {
  struct Case {
    TSmtpAuthType type;
    std::vector<std::string> exchange;
    std::string wire;
    std::vector<std::string> shown;
  };
  const std::string user = "anna", password = "s3cret pass";
  // AUTH PLAIN sends NUL, user, NUL, password as one Base64 argument. AUTH LOGIN sends user and
  // password as separate Base64 lines after the server's prompts. The reported command lines show
  // each secret as ****.
  const Case cases[] = {
      {smtpAuthPlain,
       {Read(), Send("235 ok")},
       "AUTH PLAIN " + Base64Encode(std::string(1, '\0') + user + '\0' + password) + "\r\n",
       {"AUTH PLAIN ****"}},
      {smtpAuthLogin,
       {Read(), Send("334 VXNlcm5hbWU6"), Read(), Send("334 UGFzc3dvcmQ6"), Read(), Send("235 ok")},
       "AUTH LOGIN\r\n" + Base64Encode(user) + "\r\n" + Base64Encode(password) + "\r\n",
       {"AUTH LOGIN", "****", "****"}},
  };
  for (const Case& c : cases) {
    Play(Join({Send("220 hi"), Read(), Send("250-peer.test"), Send("250 AUTH PLAIN LOGIN")}, Join(c.exchange, {Hold()})));
    client.SetAuthType(c.type);
    client.SetUsername(user);
    client.SetPassword(password);
    client.SetFromName("other@x.test");  // never the identity
    trace.clear();
    commands.clear();
    EXPECT_EQ(Run([&] { client.Open(); }), 0);
    EXPECT_EQ(PeerLog(), "EHLO client.test\r\n" + c.wire);
    // The first command, EHLO, is skipped; the rest must be the masked forms.
    EXPECT_EQ(std::vector<std::string>(commands.begin() + 1, commands.end()), c.shown);
    for (const std::string& line : trace) {
      EXPECT_EQ(line.find(Base64Encode(password)), std::string::npos) << line;
      EXPECT_EQ(line.find(Base64Encode(user)), std::string::npos) << line;
    }
  }
}

TEST_F(SmtpDialogue, CommandWhileWaitingIsRefused) {
  Play({Send("220 hi"), Read(), Hold()});
  ASSERT_EQ(Run([&] { client.Connect(); }), 0);
  // This Helo is sent and left waiting, since the peer never answers it.
  client.Helo();
  try {
    client.Helo();
    FAIL() << "a second command while the first waits";
  } catch (const SmtpException& e) {
    EXPECT_STREQ(e.what(), "SMTP component not ready");
  }
  // Connect is refused in the same state, and only the first HELO reaches the peer.
  EXPECT_THROW(client.Connect(), SmtpException);
  EXPECT_EQ(PeerLog(), "HELO client.test\r\n");
}

TEST_F(SmtpDialogue, LineBreaksInArgumentsAreRefusedBeforeAnythingIsSent) {
  Play(Join(Greeting(), {Read(), Send("221 bye"), Close()}));
  ASSERT_EQ(Run([&] { client.Connect(); }), 0);
  ASSERT_EQ(Run([&] { client.Helo(); }), 0);
  const std::string injected = "x\r\nRCPT TO:<victim@x.test>";
  const std::vector<std::function<void()>> attempts = {
      [&] { client.SetSignOn(injected); client.Helo(); },
      [&] { client.SetSignOn(injected); client.Ehlo(); },
      [&] { client.SetSignOn("client.test"); client.SetFromName("a@x.test\n"); client.MailFrom(); },
      [&] { client.SetFromName("a@x.test"); SetRecipients({"ok@x.test"}); client.SetHdrSubject(injected); client.Mail(); },
      [&] { client.SetHdrSubject("fine"); client.SetHdrFrom(std::string("a\0b", 3)); client.Mail(); },
      [&] { client.SetHdrFrom("a@x.test"); client.SetHdrCc("c@x.test\rBcc: d@x.test"); client.Mail(); },
      [&] { client.SetHdrCc(""); client.SetHdrTo("to@x.test\n"); client.Vrfy(); },
      // AUTH PLAIN separates its fields with NUL.
      [&] { client.SetHdrTo(""); client.SetAuthType(smtpAuthPlain); client.SetUsername(std::string("an\0na", 5)); client.Auth(); },
      [&] { client.SetUsername("anna"); client.SetPassword(std::string("se\0cret", 7)); client.Auth(); },
  };
  // Each attempt must throw before anything is written; the final peer log shows that only HELO
  // and QUIT arrived. Each lambda also resets the field that the one before it spoiled.
  for (size_t i = 0; i < attempts.size(); ++i) EXPECT_THROW(attempts[i](), SmtpException) << i;
  // An RCPT line with a line break is refused too; blank lines are only skipped.
  SetRecipients({"ok@x.test", "bad@x.test\r\nDATA"});
  client.SetHdrTo("");
  EXPECT_THROW(client.RcptTo(), SmtpException);
  SetRecipients({"", " "});
  // With every line blank no recipient is left, and that throws as well.
  EXPECT_THROW(client.RcptTo(), SmtpException);
  EXPECT_EQ(client.State(), smtpReady);
  EXPECT_EQ(Run([&] { client.Quit(); }), 0);
  // peer->Log is read directly, because QUIT has already ended the session that PeerLog would
  // abort.
  EXPECT_EQ(peer->Log(), "HELO client.test\r\nQUIT\r\n");
}

TEST_F(SmtpDialogue, StatesAndEventsComeInTheirOrder) {
  Play({Send("220 hi"), Read(), Send("250 ok, rset"), Read(), Send("252 cannot verify"), Hold()});
  std::vector<std::string> events;
  client.OnStateChange = [&](TObject*) { events.push_back("state " + std::to_string(client.State())); };
  client.OnSessionConnected = [&](TObject*, uint16_t e) { events.push_back("connected " + std::to_string(e)); };
  client.OnResponse = [&](TObject*, const std::string& line) { events.push_back("< " + line); };
  client.OnCommand = [&](TObject*, const std::string& line) { events.push_back("> " + line); };
  client.OnRequestDone = [&](TObject*, TSmtpRequest kind, uint16_t error) {
    events.push_back("done " + std::to_string(kind) + " " + std::to_string(error));
    done.push_back({kind, error});
  };
  ASSERT_EQ(Run([&] { client.Connect(); }), 0);
  EXPECT_EQ(Run([&] { client.Rset(); }), 0);
  client.SetHdrTo("someone@x.test");
  EXPECT_EQ(Run([&] { client.Vrfy(); }), 252);
  // The numbers are the printed enum values of the state and the request kind. The order shows the
  // banner line before OnSessionConnected, the state returning to 0 before OnRequestDone, and each
  // command reported before its reply.
  EXPECT_EQ(events, std::vector<std::string>({"state 1", "state 2", "state 5", "< 220 hi", "state 3", "connected 0",
                                              "state 0", "done 0 0", "state 6", "> RSET", "< 250 ok, rset",
                                              "state 0", "done 7 0", "state 6", "> VRFY someone@x.test",
                                              "< 252 cannot verify", "state 0", "done 3 252"}));
}

using SmtpCommandLines = SmtpClientTest;

TEST_F(SmtpCommandLines, LinesOver512BytesAreRefusedBeforeConnectingNamingTheField) {
  // "MAIL FROM:<" + address + ">" and CR LF take 512 bytes with a 498-byte address.
  const std::string longest = std::string(491, 'a') + "@x.test";
  const struct {
    std::string sign_on, from, rcpt, told;  // told empty: the mail may go
  } cases[] = {
      {"client.test", longest, "b@x.test", ""},
      {"client.test", "a@x.test", "Bea <" + std::string(493, 'b') + "@x.test>", ""},
      {std::string(600, 'h'), "a@x.test", "b@x.test", "SignOn is too long for an SMTP command line"},
      {"client.test", std::string(600, 'a') + "@x.test", "b@x.test", "FromName is too long for an SMTP command line"},
      {"client.test", "a" + longest, "b@x.test", "FromName is too long for an SMTP command line"},
      {"client.test", "a@x.test", std::string(600, 'b') + "@x.test", "RcptName is too long for an SMTP command line"},
      {"client.test", "a@x.test", std::string(494, 'b') + "@x.test", "RcptName is too long for an SMTP command line"},
  };
  int state_changes = 0;
  client.OnStateChange = [&](TObject*) { ++state_changes; };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.told);
    client.SetSignOn(c.sign_on);
    client.SetFromName(c.from);
    SetRecipients({"ok@x.test", c.rcpt});
    if (c.told.empty()) {
      EXPECT_NO_THROW(client.CheckMail());
      continue;
    }
    // Each bad case is tried twice, through CheckMail and through the command itself, and both
    // must raise the same message naming the field. A long sign-on goes through Open, other fields
    // through Mail.
    for (const auto& attempt : std::vector<std::function<void()>>{[&] { client.CheckMail(); }, [&] {
           client.SetAuthType(smtpAuthNone);
           c.sign_on.size() > 500 ? client.Open() : client.Mail();
         }}) {
      try {
        attempt();
        ADD_FAILURE() << "nothing raised";
      } catch (const SmtpException& e) {
        EXPECT_EQ(e.Message(), c.told);
      }
    }
  }
  // OnStateChange never firing shows that every refusal came before any socket work.
  EXPECT_EQ(state_changes, 0) << "no connection was tried";
  EXPECT_EQ(client.State(), smtpReady);
}

TEST_F(SmtpCommandLines, ANulInTheLoginIsRefusedBeforeConnecting) {
  const struct {
    std::string user, password, told;
  } cases[] = {
      {std::string("an\0na", 5), "secret", "Username must not hold a NUL character"},
      {"anna", std::string("se\0cret", 7), "Password must not hold a NUL character"},
  };
  int state_changes = 0;
  client.OnStateChange = [&](TObject*) { ++state_changes; };
  client.SetFromName("a@x.test");
  SetRecipients({"b@x.test"});
  for (const auto& c : cases) {
    client.SetUsername(c.user);
    client.SetPassword(c.password);
    // All three login types check both credentials for NUL, CRAM-MD5 included.
    for (TSmtpAuthType type : {smtpAuthPlain, smtpAuthLogin, smtpAuthCramMD5}) {
      SCOPED_TRACE(c.told + ", auth type " + std::to_string(type));
      client.SetAuthType(type);
      for (const auto& attempt : std::vector<std::function<void()>>{[&] { client.CheckMail(); }, [&] { client.Open(); }}) {
        try {
          attempt();
          ADD_FAILURE() << "nothing raised";
        } catch (const SmtpException& e) {
          EXPECT_EQ(e.Message(), c.told);
        }
      }
    }
    // Without a login the credentials go nowhere.
    client.SetAuthType(smtpAuthNone);
    // With smtpAuthNone the credentials holding a NUL are not checked, and CheckMail passes.
    EXPECT_NO_THROW(client.CheckMail());
  }
  EXPECT_EQ(state_changes, 0) << "no connection was tried";
}
