// The session's end around the message: a server that drops the connection
// during or after the body, one that speaks before the final ".", and one
// that took the message but never says goodbye.

#include <gtest/gtest.h>

#include "platform/messages/pumped_wait.h"
#include "tests/smtp/smtp_client_fixture.h"

using namespace smtp_peers;

namespace {

using Steps = std::vector<std::string>;

Steps UpToData() {
  return {Send("220 peer.test"), Read(),        Send("250 peer.test"), Read(),
          Send("250 sender ok"), Read(),        Send("250 recipient ok"), Read(),
          Send("354 go ahead")};
}

Steps Then(const Steps& steps) {
  Steps script = UpToData();
  script.insert(script.end(), steps.begin(), steps.end());
  return script;
}

// Far more than the socket buffers of both sides hold: the server's words
// come while the body is still going out.
constexpr int kLargeBodyLines = 200000;

}  // namespace

class SmtpSessionEnd : public SmtpPeerTest {
 protected:
  void SetUp() override {
    SmtpPeerTest::SetUp();
    client.SetFromName("a@x.test");
    client.SetHdrTo("b@x.test");
    SetRecipients({"b@x.test"});
  }
};

TEST_F(SmtpSessionEnd, ALostConnectionOrAnEarlyReplyEndsTheMessageOnceWithItsWords) {
  const std::string reset = "500 Connection lost: Connection reset by peer (Winsock error #10054)";
  const struct {
    const char* name;
    Steps after_go_ahead;
    bool large_body;
    int code;
    std::string error_message;
    std::string last_response = {};  // empty: the same as error_message
  } cases[] = {
      {"closes after the message", {ReadData(), Close()}, false, 10004, "500 Connection lost: the server closed it"},
      {"resets after the message", {ReadData(), Reset()}, false, 10004, reset},
      {"resets during the body", {Read(3), Reset()}, true, 10004, reset},
      {"refuses during the body and closes",
       {Read(3), Send("552 5.3.4 Message size exceeds fixed limit"), Close()},
       true,
       552,
       "552 5.3.4 Message size exceeds fixed limit"},
      {"begins a refusal during the body and resets",
       {Read(3), Send("552-5.3.4 Message size exceeds fixed limit"), Reset()},
       true,
       10004,
       "552-5.3.4 Message size exceeds fixed limit",
       reset},
      // An acceptance before the end is none: the message is not whole.
      {"answers 250 during the body",
       {Read(3), Send("250 ok"), Hold()},
       true,
       500,
       "500 Reply before the end of the message: 250 ok"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Play(Then(c.after_go_ahead));
    const int lines = c.large_body ? kLargeBodyLines : 3;
    client.OnGetData = [lines](TObject*, int number, std::string& line, bool& more) {
      more = number <= lines;
      line = std::string(90, 'a' + number % 26);
    };
    done.clear();
    ASSERT_EQ(Run([&] { client.Open(); }), 0);
    EXPECT_EQ(Run([&] { client.Mail(); }), c.code);
    PumpedWait([] { return false; }, 300);  // nothing more follows
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done.back().kind, smtpMail);
    EXPECT_EQ(client.ErrorMessage(), c.error_message);
    EXPECT_EQ(client.LastResponse(), c.last_response.empty() ? c.error_message : c.last_response);
    EXPECT_EQ(client.State(), smtpReady);
    EXPECT_THROW(client.Rset(), SmtpException);  // the session is gone
    if (c.code == 500) {
      EXPECT_EQ(PeerLog().find("\r\n.\r\n"), std::string::npos) << "a message cut short got its final dot";
    }
    client.Abort();
  }
}

// Once the server took the message, QUIT waits only a few seconds for its
// goodbye, and neither silence nor a dropped connection makes it fail.
TEST_F(SmtpSessionEnd, QuitAfterAnAcceptedMessageEndsWellAndSoon) {
  client.SetTimeout(60);  // far longer than a Run waits
  for (const std::string& then : {Hold(), Close(), Reset()}) {
    SCOPED_TRACE(then);
    Play(Then({ReadData(), Send("250 queued"), Read(), then}));
    SetBody({"hello"});
    done.clear();
    ASSERT_EQ(Run([&] { client.Open(); }), 0);
    ASSERT_EQ(Run([&] { client.Mail(); }), 0);
    EXPECT_EQ(Run([&] { client.Quit(); }, 15000), 0);
    PumpedWait([] { return false; }, 300);
    ASSERT_EQ(done.size(), 3u);
    EXPECT_EQ(done.back().kind, smtpQuit);
    EXPECT_EQ(client.ErrorMessage(), "");
    EXPECT_EQ(client.State(), smtpReady);
    const std::string log = PeerLog();
    EXPECT_TRUE(log.ends_with("\r\n.\r\nQUIT\r\n")) << log;
  }
}
