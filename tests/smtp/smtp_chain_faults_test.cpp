// Open and Mail against a server that fails at each step of the chain:
// whatever the peer does, the chain ends with exactly one OnRequestDone that
// carries the failure's code, and the client is ready again.

#include <gtest/gtest.h>

#include "platform/messages/pumped_wait.h"
#include "codecs/base64.h"
#include "tests/peers/smtp_peers.h"
#include "tests/smtp/smtp_client_fixture.h"

using namespace smtp_peers;

namespace {

using Steps = std::vector<std::string>;

// One exchange of a chain: what the peer reads, then what it answers.
struct Exchange {
  Steps read;
  Steps answer;
};

enum class Fault { Closes, Silent, LongLine, Floods, Drips, NoCode };

struct FaultCase {
  Fault fault;
  int code;
  const char* name;
  const char* error_message;  // how ErrorMessage starts; empty: not checked
};

const Exchange kBanner{{}, {Send("220 peer.test")}};
const Exchange kEhlo{{Read()}, {Send("250-peer.test"), Send("250 AUTH PLAIN LOGIN CRAM-MD5")}};
const Exchange kHelo{{Read()}, {Send("250 peer.test")}};
const Exchange kAccepted{{Read()}, {Send("235 ok")}};

struct Chain {
  const char* name;
  TSmtpAuthType auth;
  bool mail;  // a Mail chain after a plain Open
  std::vector<Exchange> exchanges;
};

const Chain kChains[] = {
    {"Open, AUTH LOGIN",
     smtpAuthLogin,
     false,
     {kBanner, kEhlo, {{Read()}, {Send("334 VXNlcm5hbWU6")}}, {{Read()}, {Send("334 UGFzc3dvcmQ6")}}, kAccepted}},
    {"Open, AUTH PLAIN", smtpAuthPlain, false, {kBanner, kEhlo, kAccepted}},
    {"Open, AUTH CRAM-MD5",
     smtpAuthCramMD5,
     false,
     {kBanner, kEhlo, {{Read()}, {Send("334 " + Base64Encode("<1.2@peer.test>"))}}, kAccepted}},
    {"Open", smtpAuthNone, false, {kBanner, kHelo}},
    {"Mail",
     smtpAuthNone,
     true,
     {{{Read()}, {Send("250 sender ok")}},
      {{Read()}, {Send("250 recipient ok")}},
      {{Read()}, {Send("354 go ahead")}},
      {{ReadData()}, {Send("250 queued")}}}},
};

class SmtpChainFaults : public SmtpClientTest, public ::testing::WithParamInterface<FaultCase> {
 protected:
  void SetUp() override {
    if (!AiosmtpdMissing().empty()) MISSING_PREREQUISITE(AiosmtpdMissing());  // the peers run on that Python
  }

  static Steps FaultSteps(Fault fault) {
    switch (fault) {
      case Fault::Closes: return {Close()};
      case Fault::Silent: return {Hold()};
      case Fault::LongLine: return {Send("250 " + std::string(5000, 'x')), Hold()};
      // Endless continuation lines: the reply's bound ends it.
      case Fault::Floods: return {Flood("250-flooding the client")};
      // A reply that would take longer than the time-out as a whole.
      case Fault::Drips: return {Drip("250 ok", 0.4), Hold()};
      case Fault::NoCode: return {Send("xyz what"), Hold()};
    }
    return {};
  }
};

TEST_P(SmtpChainFaults, EveryStepEndsTheChainOnceWithTheFailure) {
  const FaultCase& f = GetParam();
  for (const Chain& chain : kChains) {
    for (size_t at = 0; at < chain.exchanges.size(); ++at) {
      SCOPED_TRACE(std::string(chain.name) + ", fault at exchange " + std::to_string(at));
      Steps script = chain.mail ? Steps{Send("220 peer.test"), Read(), Send("250 peer.test")} : Steps{};
      for (size_t i = 0; i < at; ++i) {
        script.insert(script.end(), chain.exchanges[i].read.begin(), chain.exchanges[i].read.end());
        script.insert(script.end(), chain.exchanges[i].answer.begin(), chain.exchanges[i].answer.end());
      }
      script.insert(script.end(), chain.exchanges[at].read.begin(), chain.exchanges[at].read.end());
      const Steps fault = FaultSteps(f.fault);
      script.insert(script.end(), fault.begin(), fault.end());
      ScriptPeer peer(Script(script));
      ASSERT_NE(peer.Port(), 0) << "the scripted peer did not start";

      client.SetPort(peer.PortText());
      client.SetTimeout(1);
      client.SetAuthType(chain.auth);
      client.SetUsername("anna");
      client.SetPassword("secret");
      client.SetFromName("a@x.test");
      client.SetHdrTo("b@x.test");
      SetRecipients({"b@x.test"});
      SetBody({"hello"});
      done.clear();
      if (chain.mail) {
        ASSERT_EQ(Run([&] { client.Open(); }), 0);
      }
      const size_t before = done.size();
      EXPECT_EQ(Run([&] { chain.mail ? client.Mail() : client.Open(); }), f.code);
      // Nothing more follows: one end per request.
      PumpedWait([] { return false; }, 300);
      ASSERT_EQ(done.size(), before + 1);
      EXPECT_EQ(done.back().kind, chain.mail ? smtpMail : smtpOpen);
      EXPECT_EQ(client.ErrorMessage().rfind(f.error_message, 0), 0u) << client.ErrorMessage();
      EXPECT_EQ(client.State(), smtpReady);
      EXPECT_THROW(client.Helo(), SmtpException);  // the session is gone
      client.Abort();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Peers, SmtpChainFaults,
                         ::testing::Values(FaultCase{Fault::Closes, 10004, "Closes", ""},
                                           FaultCase{Fault::Silent, 10060, "Silent", "500 Connection timed out"},
                                           FaultCase{Fault::LongLine, 500, "LongLine", "500 Reply line longer"},
                                           FaultCase{Fault::Floods, 500, "Floods", "500 Reply longer than 100 lines"},
                                           FaultCase{Fault::Drips, 10060, "Drips", "500 Connection timed out"},
                                           FaultCase{Fault::NoCode, 500, "NoCode",
                                                     "500 Reply without a reply code: xyz what"}),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

}  // namespace
