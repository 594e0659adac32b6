#include <gtest/gtest.h>

#include <string>

#include "platform/core/files.h"
#include "tests/http/http_fixture.h"
#include "tests/http/http_peers.h"
#include "tests/support/tools.h"

using http_test::ScriptServer;
using http_test::SocksReplyPeer;

namespace {

class ThroughSocks : public http_test::HttpClientTest {
 protected:
  void UseSocks(uint16_t port, const std::string& level) {
    cli_.SetSocksServer("127.0.0.1");
    cli_.SetSocksPort(std::to_string(port));
    cli_.SetSocksLevel(level);
  }
};

TEST_F(ThroughSocks, Socks5ThroughMicrosocksAlsoAfterARedirection) {
  REQUIRE_TOOL("microsocks");
  ScriptServer server;
  ASSERT_TRUE(server.Started());
  testing_support::TempDir dir;
  const uint16_t port = socket_test::ClosedPort();
  testing_support::BackgroundProcess proxy({"microsocks", "-i", "127.0.0.1", "-p", std::to_string(port)},
                                       dir.File("microsocks.log"));
  ASSERT_TRUE(testing_support::WaitUntilListening(port));
  UseSocks(port, "5");
  bool socks_connected = false;
  cli_.OnSocksConnected = [&](TObject*, uint16_t error) { socks_connected = error == 0; };
  ASSERT_TRUE(Run(server.Url("/redirect/absolute")));
  EXPECT_TRUE(socks_connected);
  EXPECT_EQ(cli_.StatusCode(), 200);
  EXPECT_EQ(Document(), "hello");
  EXPECT_EQ(server.Requests().size(), 2u);
}

TEST_F(ThroughSocks, Socks4ThroughDante) {
  REQUIRE_TOOL("danted");
  ScriptServer server;
  ASSERT_TRUE(server.Started());
  testing_support::TempDir dir;
  const uint16_t port = socket_test::ClosedPort();
  const auto proxy = testing_support::StartDante(dir, port);
  ASSERT_TRUE(testing_support::WaitUntilListening(port));
  UseSocks(port, "4");
  ASSERT_TRUE(Run(server.Url("/plain")));
  EXPECT_EQ(cli_.StatusCode(), 200);
  EXPECT_EQ(Document(), "hello");
  // The proxy forgets nothing between requests.
  document_.Clear();
  ASSERT_TRUE(Run(server.Url("/status11")));
  EXPECT_EQ(Document(), "11");
  EXPECT_EQ(server.Requests().size(), 2u);
}

TEST_F(ThroughSocks, ReplyInTheSamePacketAsTheGrantIsParsedLineByLine) {
  const std::string reply = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 12\r\n\r\nwith a grant";
  for (const std::string level : {"5", "4"}) {
    SCOPED_TRACE("SOCKS " + level);
    SocksReplyPeer peer({reply});
    ASSERT_TRUE(peer.Started());
    UseSocks(peer.Port(), level);
    document_.Clear();
    ASSERT_TRUE(Run("http://127.0.0.1:8080/inside"));
    EXPECT_EQ(cli_.StatusCode(), 200);
    EXPECT_EQ(cli_.ReasonPhrase(), "OK");
    EXPECT_EQ(cli_.ContentType(), "text/plain");
    EXPECT_EQ(cli_.ContentLength(), 12);
    EXPECT_EQ(cli_.RcvdHeader().Count(), 3);
    EXPECT_EQ(Document(), "with a grant");
    EXPECT_EQ(done_error_, 0);
    // The request ends at its length, maybe before the peer has written down what it received.
    ASSERT_TRUE(peer.WaitForRequests(1));
    ASSERT_EQ(peer.Requests().size(), 1u);
    EXPECT_EQ(peer.Requests()[0].substr(0, 26), "GET /inside HTTP/1.0\r\nAcce");
  }
}

TEST_F(ThroughSocks, SocksFailuresEndTheRequestOnceInWords) {
  const std::string kGranted = "HTTP/1.0 200 OK\r\nContent-Length: 12\r\n\r\nwith a grant";
  const struct {
    std::string behaviour;
    std::string user;
    std::string password;
    int status;
    std::string reason;
    uint16_t error;
  } cases[] = {
      {"password", "user", "secret", 200, "OK", 0},
      {"password", "user", "wrong", 404, "SOCKS authentication failed (Error #20015)", 20015},
      {"password", "", "", 404, "SOCKS authentication method not acceptable (Error #20003)", 20003},
      {"password", "us\r\ner", "secret", 404, "SOCKS user, password or host name not acceptable (Error #20014)",
       20014},
      {"garbage", "", "", 404, "SOCKS version error (Error #20002)", 20002},
      {"bad-address-type", "", "", 404, "SOCKS: address type not supported (Error #20011)", 20011},
  };
  cli_.SetTimeout(20);  // far beyond what any case needs: a request that waits for it has hung
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour + " " + c.user + "/" + c.password);
    SocksReplyPeer peer({kGranted}, c.behaviour);
    ASSERT_TRUE(peer.Started());
    UseSocks(peer.Port(), "5");
    cli_.SetSocksUsercode(c.user);
    cli_.SetSocksPassword(c.password);
    cli_.SetSocksAuthentication(c.user.empty() ? socksNoAuthentication : socksAuthenticateUsercode);
    done_ = 0;
    document_.Clear();
    ASSERT_TRUE(Run("http://127.0.0.1:8080/inside"));
    ExpectEnded(c.status, c.reason, c.error);
    EXPECT_EQ(Document(), c.error == 0 ? "with a grant" : "");
  }
}

TEST_F(ThroughSocks, RedirectionGoesThroughTheSocksServerAgain) {
  SocksReplyPeer peer({"HTTP/1.0 302 Found\r\nLocation: /second\r\n\r\n", "HTTP/1.0 200 OK\r\n\r\nsecond document"});
  ASSERT_TRUE(peer.Started());
  UseSocks(peer.Port(), "5");
  ASSERT_TRUE(Run("http://127.0.0.1:8080/first"));
  EXPECT_EQ(Document(), "second document");
  const auto requests = peer.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].substr(0, 23), "GET /second HTTP/1.0\r\nA");
}

}  // namespace
