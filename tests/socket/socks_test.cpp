/*
 * Drives a socket through SOCKS 4, 4A and 5. It uses real proxy programs when they are installed
 * and otherwise SocksScriptPeer, which replays given bytes and records what the socket sent. The
 * fixture logs connected, closed, SOCKS-error and auth-state events with their codes in order, and
 * it collects the received text. Each test can then compare the event order, the bytes on the wire
 * and the data delivered after the grant. A refused dialogue is expected to log a SOCKS error,
 * then connected and closed with the same code.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/files.h"
#include "socket/sync_wsocket.h"
#include "tests/support/background_process.h"
#include "tests/socket/pump.h"
#include "tests/socket/socks_script_peer.h"
#include "tests/socket/test_peer.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tools.h"

using socket_test::SocksScript;
using socket_test::SocksScriptPeer;
using socket_test::TestPeer;
using socket_test::WaitFor;

namespace {

// Builds protocol bytes from integers, zeros included, which a string literal would end at.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

// A socket going through a SOCKS server, with its events in a log.
class Socks : public ::testing::Test {
 protected:
  // The handlers stay on the fixture's socket for the whole test, and the loop tests reset the log
  // between cases.
  void SetUp() override {
    socket_.OnSessionConnected = [this](TObject*, uint16_t e) { Log("connected", e); connected_ = true; };
    socket_.OnSessionClosed = [this](TObject*, uint16_t e) { Log("closed", e); closed_ = true; };
    socket_.OnSocksError = [this](TObject*, int e, const std::string& msg) {
      log_.push_back("socks error " + std::to_string(e) + " " + msg);
    };
    socket_.OnSocksAuthState = [this](TObject*, TSocksAuthState s) { Log("auth", s); };
    socket_.OnDataAvailable = [this](TObject*, uint16_t) { received_ += socket_.ReceiveText(); };
  }

  void Log(const char* what, int value) { log_.push_back(std::string(what) + " " + std::to_string(value)); }

  void Connect(const std::string& socks_port, const std::string& level, const std::string& addr = "127.0.0.1",
               const std::string& port = "7") {
    socket_.SetSocksServer("127.0.0.1");
    socket_.SetSocksPort(socks_port);
    socket_.SetSocksLevel(level);
    socket_.SetAddr(addr);
    socket_.SetPort(port);
    socket_.Connect();
  }

  // Sends through the granted session and waits for the echo.
  void ExpectEcho() {
    socket_.SendText("through the proxy");
    ASSERT_TRUE(WaitFor([&] { return received_ == "through the proxy"; })) << received_;
  }

  TWSocket socket_;
  std::vector<std::string> log_;
  std::string received_;
  bool connected_ = false;
  bool closed_ = false;
};

// ClosedPort picks a port that nothing listens on. WaitUntilListening holds the connect back until
// the proxy is ready.
TEST_F(Socks, Socks5ThroughMicrosocks) {
  REQUIRE_TOOL("microsocks");
  TestPeer echo(TestPeer::kEcho);
  const uint16_t port = socket_test::ClosedPort();
  testing_support::TempDir dir;
  testing_support::BackgroundProcess proxy({"microsocks", "-i", "127.0.0.1", "-p", std::to_string(port)},
                                       dir.File("microsocks.log"));
  ASSERT_TRUE(testing_support::WaitUntilListening(port));
  Connect(std::to_string(port), "5", "127.0.0.1", echo.PortText());
  ASSERT_TRUE(WaitFor([&] { return connected_; }));
  EXPECT_EQ(log_, std::vector<std::string>{"connected 0"});
  ExpectEcho();
}

// A good password logs auth states 0 and 1 before the connect. A wrong one logs only state 0 and
// then 20015 on the error, connected and closed events.
TEST_F(Socks, Socks5WithUserAndPasswordThroughMicrosocks) {
  REQUIRE_TOOL("microsocks");
  TestPeer echo(TestPeer::kEcho);
  const uint16_t port = socket_test::ClosedPort();
  testing_support::TempDir dir;
  testing_support::BackgroundProcess proxy(
      {"microsocks", "-i", "127.0.0.1", "-p", std::to_string(port), "-u", "gallery", "-P", "s3cret"},
      dir.File("microsocks.log"));
  ASSERT_TRUE(testing_support::WaitUntilListening(port));
  socket_.SetSocksAuthentication(socksAuthenticateUsercode);
  socket_.SetSocksUsercode("gallery");
  socket_.SetSocksPassword("s3cret");
  Connect(std::to_string(port), "5", "127.0.0.1", echo.PortText());
  ASSERT_TRUE(WaitFor([&] { return connected_; }));
  EXPECT_EQ(log_, (std::vector<std::string>{"auth 0", "auth 1", "connected 0"}));
  ExpectEcho();
  socket_.Close();

  log_.clear();
  // Both flags are reset together because the second wait is on closed_.
  connected_ = closed_ = false;
  socket_.SetSocksPassword("wrong");
  Connect(std::to_string(port), "5", "127.0.0.1", echo.PortText());
  ASSERT_TRUE(WaitFor([&] { return closed_; }));
  EXPECT_EQ(log_, (std::vector<std::string>{"auth 0", "socks error 20015 socks authentication failed",
                                            "connected 20015", "closed 20015"}));
}

TEST_F(Socks, Socks4ThroughDante) {
  REQUIRE_TOOL("danted");
  TestPeer echo(TestPeer::kEcho);
  const uint16_t port = socket_test::ClosedPort();
  testing_support::TempDir dir;
  const auto proxy = testing_support::StartDante(dir, port);
  ASSERT_TRUE(testing_support::WaitUntilListening(port));
  Connect(std::to_string(port), "4", "127.0.0.1", echo.PortText());
  ASSERT_TRUE(WaitFor([&] { return connected_; }));
  EXPECT_EQ(log_, std::vector<std::string>{"connected 0"});
  ExpectEcho();
}

TEST_F(Socks, Socks4ARequestCarriesTheHostName) {
  SocksScriptPeer proxy({.reply = Bytes({0, 90, 0, 0, 0, 0, 0, 0})});
  socket_.SetSocksUsercode("me");
  Connect(proxy.PortText(), "4a", "mail.example", "25");
  EXPECT_EQ(socket_.SocksLevel(), "4A");
  ASSERT_TRUE(WaitFor([&] { return connected_; }));
  EXPECT_EQ(log_, std::vector<std::string>{"connected 0"});
  EXPECT_EQ(proxy.Request(), Bytes({4, 1, 0, 25, 0, 0, 0, 1}) + "me" + Bytes({0}) + "mail.example" + Bytes({0}));
}

// The dotted destination is still sent as a host name (type 3, length 8). The credentials are sent
// length-prefixed after version 1.
TEST_F(Socks, Socks5RequestSendsTheAddressAsANameAndTheCredentials) {
  SocksScriptPeer proxy({.method_reply = Bytes({5, 2}), .reply = Bytes({5, 0, 0, 1, 10, 0, 0, 1, 0, 25})});
  socket_.SetSocksAuthentication(socksAuthenticateUsercode);
  socket_.SetSocksUsercode("user");
  socket_.SetSocksPassword("pw");
  Connect(proxy.PortText(), "5", "10.0.0.1", "25");
  ASSERT_TRUE(WaitFor([&] { return connected_; }));
  EXPECT_EQ(proxy.Authentication(), Bytes({1, 4}) + "user" + Bytes({2}) + "pw");
  EXPECT_EQ(proxy.Request(), Bytes({5, 1, 0, 3, 8}) + "10.0.0.1" + Bytes({0, 25}));
}

// The server chooses method 0 even though user and password were asked for. Auth state 3 is
// logged, and no sub-negotiation follows.
TEST_F(Socks, ServerThatNeedsNoAuthenticationIsToldApart) {
  SocksScriptPeer proxy({.reply = Bytes({5, 0, 0, 1, 10, 0, 0, 1, 0, 25})});
  socket_.SetSocksAuthentication(socksAuthenticateUsercode);
  Connect(proxy.PortText(), "5");
  ASSERT_TRUE(WaitFor([&] { return connected_; }));
  EXPECT_EQ(log_, (std::vector<std::string>{"auth 3", "connected 0"}));
}

// The reply and 20 data bytes come in one packet. At the first delivery exactly those 20 bytes are
// pending, so none of the reply's bytes leak into the data.
TEST_F(Socks, ReplyFollowedByDataInOnePacket) {
  const std::string data(20, 'z');
  SocksScriptPeer proxy({.reply = Bytes({5, 0, 0, 1, 10, 0, 0, 1, 0, 25}) + data});
  int pending_at_first_delivery = -1;
  socket_.OnDataAvailable = [&](TObject*, uint16_t) {
    if (pending_at_first_delivery < 0) pending_at_first_delivery = socket_.RcvdCount();
    received_ += socket_.ReceiveText();
  };
  Connect(proxy.PortText(), "5");
  ASSERT_TRUE(WaitFor([&] { return received_.size() == data.size(); }));
  EXPECT_EQ(pending_at_first_delivery, 20);
  EXPECT_EQ(received_, data);
  EXPECT_EQ(log_, std::vector<std::string>{"connected 0"});
}

// The bound port is read high byte first: 0x1F,0x90 is 8080, and 1,0 is 256. A 255-byte name, the
// longest a length byte allows, must be read in full. In the reply_with_method cases the grant
// arrives with the method reply, before the request is even sent.
TEST_F(Socks, GrantGivesTheBoundAddressAndTheDataBehindItArrivesWhole) {
  const std::string long_name(255, 'n');
  const struct {
    const char* name;
    bool reply_with_method;  // method reply and grant in one packet
    std::string grant;
    std::string bound_addr;
    std::string bound_port;
  } cases[] = {
      {"IPv4", false, Bytes({5, 0, 0, 1, 10, 0, 0, 1, 0x1F, 0x90}), "10.0.0.1", "8080"},
      {"name", false, Bytes({5, 0, 0, 3, 11}) + "relay.local" + Bytes({0, 25}), "relay.local", "25"},
      {"255-byte name", false, Bytes({5, 0, 0, 3, 255}) + long_name + Bytes({1, 0}), long_name, "256"},
      {"IPv4 with the method reply", true, Bytes({5, 0, 0, 1, 10, 0, 0, 2, 0, 80}), "10.0.0.2", "80"},
      {"name with the method reply", true, Bytes({5, 0, 0, 3, 4}) + "host" + Bytes({0, 110}), "host", "110"},
  };
  const std::string data = "data behind the reply";
  for (const auto& c : cases) {
    SocksScriptPeer proxy({.reply = c.grant + data, .reply_with_method = c.reply_with_method});
    log_.clear();
    received_.clear();
    connected_ = false;
    Connect(proxy.PortText(), "5", "mail.example", "25");
    ASSERT_TRUE(WaitFor([&] { return received_.size() >= data.size(); })) << c.name << ": " << received_;
    // Lets any duplicate or late delivery show up before the data is compared.
    socket_test::PumpFor(20);
    EXPECT_EQ(received_, data) << c.name;
    EXPECT_EQ(log_, std::vector<std::string>{"connected 0"}) << c.name;
    EXPECT_EQ(socket_.BoundAddr(), c.bound_addr) << c.name;
    EXPECT_EQ(socket_.BoundPort(), c.bound_port) << c.name;
    EXPECT_EQ(proxy.Request(), Bytes({5, 1, 0, 3, 12}) + "mail.example" + Bytes({0, 25})) << c.name;
    socket_.Close();
  }
}

// Data that follows the grant must be split into lines in both SOCKS 5 and SOCKS 4. The SOCKS 4
// grant is the 8-byte 0,90 reply.
TEST_F(Socks, DataBehindTheReplyGoesThroughLineMode) {
  const struct {
    std::string level;
    std::string reply;
  } cases[] = {
      {"5", Bytes({5, 0, 0, 1, 10, 0, 0, 1, 0, 25})},
      {"4", Bytes({0, 90, 0, 0, 0, 0, 0, 0})},
  };
  for (const auto& c : cases) {
    SocksScriptPeer proxy({.reply = c.reply + "line one\r\nline two\r\n"});
    std::vector<std::string> lines;
    socket_.SetLineMode(true);
    socket_.OnDataAvailable = [&](TObject*, uint16_t) { lines.push_back(socket_.ReceiveText()); };
    Connect(proxy.PortText(), c.level);
    ASSERT_TRUE(WaitFor([&] { return lines.size() >= 2; })) << "SOCKS " << c.level;
    socket_test::PumpFor(20);
    EXPECT_EQ(lines, (std::vector<std::string>{"line one\r\n", "line two\r\n"})) << "SOCKS " << c.level;
    socket_.Close();
  }
}

// After Close, SocksServer is empty, so the handler returns early on the second, direct connect.
// The stale bytes that followed the grant must never reach the second session.
TEST_F(Socks, DataBehindTheReplyStaysWithItsSession) {
  // The handler of the grant closes and goes straight to another peer.
  SocksScriptPeer proxy({.reply = Bytes({5, 0, 0, 1, 10, 0, 0, 1, 0, 25}) + "stale bytes of the first session"});
  TestPeer other(TestPeer::kSendAndClose, "fresh");
  socket_.OnSessionConnected = [&](TObject*, uint16_t e) {
    Log("connected", e);
    if (socket_.SocksServer().empty()) return;
    socket_.Close();
    socket_.SetAddr("127.0.0.1");
    socket_.SetPort(other.PortText());
    socket_.Connect();
  };
  Connect(proxy.PortText(), "5");
  ASSERT_TRUE(WaitFor([&] { return closed_ && received_ == "fresh"; })) << received_;
  socket_test::PumpFor(20);
  EXPECT_EQ(received_, "fresh");
  EXPECT_EQ(log_, (std::vector<std::string>{"connected 0", "closed 0", "connected 0", "closed 0"}));
}

// A Close called from inside a failure handler must not reorder or repeat the events. Each one
// keeps the refusal's code, and only one close is logged.
TEST_F(Socks, ACloseFromAFailureHandlerKeepsTheOrderAndTheCode) {
  const struct {
    const char* closes_in;
    std::string method_reply;
    std::string reply;
    int code;
    const char* message;
  } cases[] = {
      {"OnSocksError", Bytes({5, 0}), Bytes({5, 5, 0, 1, 0, 0, 0, 0, 0, 0}), 20008, "connection refused"},
      {"OnSocksError", Bytes({4, 0}), "", 20002, "socks version error"},
      {"OnSessionConnected", Bytes({5, 0}), Bytes({5, 1, 0, 1, 0, 0, 0, 0, 0, 0}), 20004,
       "general SOCKS server failure"},
  };
  for (const auto& c : cases) {
    SocksScriptPeer proxy({.method_reply = c.method_reply, .reply = c.reply});
    log_.clear();
    closed_ = false;
    const std::string where = c.closes_in;
    socket_.OnSocksError = [&](TObject*, int e, const std::string& msg) {
      log_.push_back("socks error " + std::to_string(e) + " " + msg);
      if (where == "OnSocksError") socket_.Close();
    };
    socket_.OnSessionConnected = [&](TObject*, uint16_t e) {
      Log("connected", e);
      if (where == "OnSessionConnected") socket_.Close();
    };
    Connect(proxy.PortText(), "5");
    ASSERT_TRUE(WaitFor([&] { return closed_; })) << c.message;
    socket_test::PumpFor(20);
    const std::string code = std::to_string(c.code);
    EXPECT_EQ(log_, (std::vector<std::string>{"socks error " + code + " " + c.message, "connected " + code,
                                              "closed " + code}))
        << "closed in " << where << ": " << c.message;
    EXPECT_EQ(socket_.State(), wsClosed);
  }
}

TEST_F(Socks, ADialogueThatCannotSendEndsWithASocksError) {
  // Shut for sending before the greeting: the send fails with 10058.
  SocksScriptPeer proxy({});
  // The log must show the failed send in the dialogue as a SOCKS error with its code, not as a
  // stall.
  socket_.OnSocksConnected = [&](TObject*, uint16_t) { socket_.ShutdownHandle(winsock::kSdSend); };
  Connect(proxy.PortText(), "5");
  ASSERT_TRUE(WaitFor([&] { return closed_; })) << "the dialogue stalled";
  EXPECT_EQ(log_, (std::vector<std::string>{"socks error 10058 data send error", "connected 10058", "closed 10058"}));
}

// Reading the table: SOCKS 5 reply code n from 1 to 8 gives 20003+n, for example 5 gives 20008,
// and 9 falls to 20012 with its number. Address type 4 and a version-4 method reply are refused,
// and so is method 0xFF (20003). SOCKS 4 codes 91 to 94 give 20016, 20008, 20015 and 20012. A
// cut-off answer followed by a close gives 10054.
TEST_F(Socks, FailedRepliesGiveTheirCodes) {
  const struct {
    std::string level;
    std::string method_reply;
    std::string reply;
    int code;
    const char* message;
    bool closes = false;  // the server closes after what it sent
  } cases[] = {
      {"5", Bytes({5, 0}), Bytes({5, 1, 0, 1, 0, 0, 0, 0, 0, 0}), 20004, "general SOCKS server failure"},
      {"5", Bytes({5, 0}), Bytes({5, 2, 0, 1, 0, 0, 0, 0, 0, 0}), 20005, "connection not allowed by ruleset"},
      {"5", Bytes({5, 0}), Bytes({5, 3, 0, 1, 0, 0, 0, 0, 0, 0}), 20006, "network unreachable"},
      {"5", Bytes({5, 0}), Bytes({5, 4, 0, 1, 0, 0, 0, 0, 0, 0}), 20007, "host unreachable"},
      {"5", Bytes({5, 0}), Bytes({5, 5, 0, 1, 0, 0, 0, 0, 0, 0}), 20008, "connection refused"},
      {"5", Bytes({5, 0}), Bytes({5, 6, 0, 1, 0, 0, 0, 0, 0, 0}), 20009, "time to live expired"},
      {"5", Bytes({5, 0}), Bytes({5, 7, 0, 1, 0, 0, 0, 0, 0, 0}), 20010, "command not supported"},
      {"5", Bytes({5, 0}), Bytes({5, 8, 0, 1, 0, 0, 0, 0, 0, 0}), 20011, "address type not supported"},
      {"5", Bytes({5, 0}), Bytes({5, 9, 0, 1, 0, 0, 0, 0, 0, 0}), 20012, "unassigned error #9"},
      {"5", Bytes({5, 0}), Bytes({5, 0, 0, 4, 0, 0, 0, 0, 0, 0}), 20011, "address type not supported"},
      {"5", Bytes({4, 0}), "", 20002, "socks version error"},
      {"5", Bytes({5, 0xFF}), "", 20003, "authentification method not acceptable"},
      {"4", "", Bytes({0, 91, 0, 0, 0, 0, 0, 0}), 20016, "request rejected or failed"},
      {"4", "", Bytes({0, 92, 0, 0, 0, 0, 0, 0}), 20008, "connection refused"},
      {"4", "", Bytes({0, 93, 0, 0, 0, 0, 0, 0}), 20015, "authentification failed"},
      {"4", "", Bytes({0, 94, 0, 0, 0, 0, 0, 0}), 20012, "unassigned error #94"},
      {"4", "", Bytes({1, 90, 0, 0, 0, 0, 0, 0}), 20002, "socks version error"},
      // A server that closes before its answer is whole has refused the connection too.
      {"5", Bytes({5, 0}), Bytes({5, 0, 0, 1, 127}), 10054, "socks server closed the connection", true},
      {"4", "", Bytes({0, 90, 0}), 10054, "socks server closed the connection", true},
  };
  for (const auto& c : cases) {
    SocksScriptPeer proxy({.method_reply = c.method_reply, .reply = c.reply, .close = c.closes});
    log_.clear();
    closed_ = false;
    Connect(proxy.PortText(), c.level);
    ASSERT_TRUE(WaitFor([&] { return closed_; })) << c.message;
    const std::string code = std::to_string(c.code);
    EXPECT_EQ(log_, (std::vector<std::string>{"socks error " + code + " " + c.message, "connected " + code,
                                              "closed " + code}))
        << c.message;
    EXPECT_EQ(socket_.State(), wsClosed);
  }
}

// SOCKS 4 needs the destination resolved locally for its request, so the failed look-up ends the
// dialogue. The log then has the error and a close with 20017, and no connected event.
TEST_F(Socks, Socks4DestinationThatDoesNotResolveIsASocksError) {
  winsock::SetHostResolver([](const std::string&, std::vector<uint32_t>&) { return winsock::WSAHOST_NOT_FOUND; });
  SocksScriptPeer proxy({});
  Connect(proxy.PortText(), "4", "nowhere.example");
  ASSERT_TRUE(WaitFor([&] { return closed_; }));
  winsock::SetHostResolver(nullptr);
  EXPECT_EQ(log_, (std::vector<std::string>{"socks error 20017 ESocketException WSocketResolveHost: Cannot convert "
                                            "host address 'nowhere.example', Error #11001",
                                            "closed 20017"}));
}

// A level other than 4, 4A or 5 is refused when it is set. UDP through the server is refused at
// Connect, and Listen is refused as well.
TEST_F(Socks, SettingsAndTheirChecks) {
  socket_.SetSocksLevel("4a");
  EXPECT_EQ(socket_.SocksLevel(), "4A");
  try {
    socket_.SetSocksLevel("4b");
    ADD_FAILURE() << "nothing raised";
  } catch (const ESocketException& e) {
    EXPECT_EQ(e.Message(), "Invalid socks level. Must be 4, 4A or 5.");
  }
  socket_.SetSocksServer("127.0.0.1");
  socket_.SetProto("udp");
  socket_.SetAddr("127.0.0.1");
  socket_.SetPort("9");
  try {
    socket_.Connect();
    ADD_FAILURE() << "nothing raised";
  } catch (const ESocketException& e) {
    EXPECT_EQ(e.Message(), "tcp is the only protocol supported thru socks server");
  }
  try {
    socket_.Listen();
    ADD_FAILURE() << "nothing raised";
  } catch (const ESocketException& e) {
    EXPECT_EQ(e.Message(), "Listening is not supported thru socks server");
  }
}

// The checks run inside Connect. Both events are logged and the state is closed by the time
// Connect returns, and PumpFor then shows that no close event or dialogue follows.
TEST_F(Socks, UnsendableFieldsAreRefusedBeforeConnecting) {
  const std::string kLong = "socks error 20014 socks user, password or host name longer than 255 bytes";
  const std::string kBreak = "socks error 20014 socks user or password holds a line break or a NUL character";
  const struct {
    const char* level;
    std::string usercode;
    std::string password;
    std::string error;
  } cases[] = {
      {"5", std::string(256, 'u'), "", kLong},
      {"4A", std::string("me\0localhost", 12), "", kBreak},
      {"4", "me\r\n", "", kBreak},
      {"5", "user", "pw\nMAIL", kBreak},
      {"5", std::string("us\0er", 6), "pw", kBreak},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("level ") + c.level);
    // A peer that would grant the request, were it ever sent.
    SocksScriptPeer proxy({.reply = Bytes({5, 0, 0, 1, 10, 0, 0, 1, 0, 25})});
    log_.clear();
    // An empty password selects no authentication, so only the user code is checked in those
    // cases.
    socket_.SetSocksAuthentication(c.password.empty() ? socksNoAuthentication : socksAuthenticateUsercode);
    socket_.SetSocksUsercode(c.usercode);
    socket_.SetSocksPassword(c.password);
    Connect(proxy.PortText(), c.level);
    EXPECT_EQ(log_, (std::vector<std::string>{c.error, "connected 20014"}));
    EXPECT_EQ(socket_.State(), wsClosed);
    socket_test::PumpFor(50);
    EXPECT_EQ(log_.size(), 2u);  // and nothing followed
  }
}

// Close forgets the server but keeps the level, so the next Connect goes straight to the echo
// peer.
TEST_F(Socks, AfterACloseTheSocketGoesStraightToItsAddress) {
  SocksScriptPeer proxy({.reply = Bytes({5, 0, 0, 1, 10, 0, 0, 1, 0, 25})});
  Connect(proxy.PortText(), "5");
  ASSERT_TRUE(WaitFor([&] { return connected_; }));
  socket_.Close();
  EXPECT_EQ(socket_.SocksServer(), "");
  EXPECT_EQ(socket_.SocksLevel(), "5");

  TestPeer echo(TestPeer::kEcho);
  connected_ = false;
  socket_.SetAddr("127.0.0.1");
  socket_.SetPort(echo.PortText());
  socket_.Connect();
  ASSERT_TRUE(WaitFor([&] { return connected_; }));
  ExpectEcho();
}

}  // namespace
