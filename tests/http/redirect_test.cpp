/*
 * Drives the HTTP client through redirections served by the scripted server on two ports and
 * checks status, reason, document, final location and the request lines the server recorded. The
 * fixture's RequestLines labels each recorded request by the port it reached and keeps its first
 * line; Sent looks for a header starting a line in one recorded request. Records build up across
 * Run calls within a test, so requests are indexed by running totals, not from zero for each Run.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "tests/http/http_fixture.h"
#include "tests/http/http_peers.h"

using http_test::ScriptServer;

namespace {

class Redirect : public http_test::HttpClientTest {
 protected:
  void SetUp() override {
    HttpClientTest::SetUp();
    // Without the server every case would only time out, so the test stops here.
    ASSERT_TRUE(server_.Started()) << "the scripted HTTP server did not start";
  }

  // The request lines the servers received, with the port each came to.
  std::vector<std::string> RequestLines() const {
    std::vector<std::string> lines;
    for (const auto& r : server_.Requests()) {
      // Any port other than the first is reported as "second".
      const std::string port = r.port == server_.Port() ? "first" : "second";
      lines.push_back(port + " " + r.bytes.substr(0, r.bytes.find("\r\n")));
    }
    return lines;
  }

  bool Sent(size_t request, const std::string& header) const {
    // Prefixing CRLF matches only a header at the start of a line, never the request line or a
    // value; at() throws when fewer requests were recorded.
    return server_.Requests().at(request).bytes.find("\r\n" + header) != std::string::npos;
  }

  ScriptServer server_;
};

TEST_F(Redirect, FollowsAndStops) {
  const std::string first = "http://127.0.0.1:" + std::to_string(server_.Port());
  const std::string second = "http://127.0.0.1:" + std::to_string(server_.SecondPort());
  const struct {
    std::string path;
    int status;
    std::string reason;
    std::string document;
    std::string location;
    std::string doc_name;
    size_t requests;
    std::string last_request;
  } cases[] = {
      {"/redirect/absolute", 200, "OK", "hello", first + "/plain", "plain", 2, "first GET /plain HTTP/1.0"},
      // Relative to the folder of the request; the fragment stays home.
      {"/dir/relative", 200, "OK", "relative target", first + "/dir/target?x=1", "target", 2,
       "first GET /dir/target?x=1 HTTP/1.0"},
      {"/redirect/port", 200, "OK", "hello", second + "/plain", "plain", 2, "second GET /plain HTTP/1.0"},
      {"/redirect/upper", 200, "OK", "hello", first + "/plain", "plain", 2, "first GET /plain HTTP/1.0"},
      // Another scheme is not followed: the request ends with the redirection's status.
      {"/redirect/https", 302, "Found", "", first + "/redirect/https", "https", 1, "first GET /redirect/https HTTP/1.0"},
      {"/redirect/file", 302, "Found", "", first + "/redirect/file", "file", 1, "first GET /redirect/file HTTP/1.0"},
      // Ten redirections are followed, the eleventh is not; each one's header
      // is bounded on its own, not with the others'.
      {"/chain/0", 200, "OK", "end of chain", first + "/chain/10", "10", 11, "first GET /chain/10 HTTP/1.0"},
      {"/loop/0", 302, "Too many redirections", "", first + "/loop/10", "10", 11, "first GET /loop/10 HTTP/1.0"},
  };
  // The server keeps every request of this test, so each case adds to the previous total: after
  // the first case seen is 2, and the chain case must add 11 more.
  size_t seen = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Clearing the stream keeps one case's document out of the next.
    document_.Clear();
    ASSERT_TRUE(Run(server_.Url(c.path)));
    EXPECT_EQ(cli_.StatusCode(), c.status);
    EXPECT_EQ(cli_.ReasonPhrase(), c.reason);
    EXPECT_EQ(Document(), c.document);
    EXPECT_EQ(cli_.Location(), c.location);
    EXPECT_EQ(cli_.DocName(), c.doc_name);
    EXPECT_EQ(cli_.State(), httpReady);
    const auto lines = RequestLines();
    ASSERT_EQ(lines.size(), seen + c.requests);
    EXPECT_EQ(lines.back(), c.last_request);
    seen = lines.size();
  }
}

// A scheme is made of ASCII letters and digits whatever the locale: in a
// Latin-1 locale "\xE4x://..." is still no absolute address but a relative one.
TEST_F(Redirect, LocationSchemesAreAsciiInEveryLocale) {
  // setlocale's returned string may be overwritten by the next call, so it is copied before
  // switching.
  const std::string saved = std::setlocale(LC_CTYPE, nullptr);
  if (!std::setlocale(LC_CTYPE, "de_DE.ISO-8859-1")) GTEST_SKIP() << "locale de_DE.ISO-8859-1 not installed";
  const bool ended = Run(server_.Url("/redirect/latin1"));
  // Restored before any assertion, since a failing ASSERT returns at once and would leave the rest
  // of the run in Latin-1.
  std::setlocale(LC_CTYPE, saved.c_str());
  ASSERT_TRUE(ended);
  // The second line shows the Location taken as a path relative to /redirect/.
  EXPECT_EQ(RequestLines(), (std::vector<std::string>{"first GET /redirect/latin1 HTTP/1.0",
                                                      "first GET /redirect/\xE4x://127.0.0.1/plain HTTP/1.0"}));
}

TEST_F(Redirect, EventsOfARedirection) {
  ASSERT_TRUE(Run(server_.Url("/redirect/absolute")));
  // One location event for the followed redirection, and begin and end only for the final
  // document.
  EXPECT_EQ(events_, (std::vector<std::string>{"location " + server_.Url("/plain"), "doc begin", "doc end"}));
  EXPECT_EQ(done_, 1);
  // The header kept is the final response's, not the redirection's.
  EXPECT_EQ(cli_.RcvdHeader().Lines(),
            (std::vector<std::string>{"HTTP/1.0 200 OK", "Content-Type: text/plain", "Content-Length: 5"}));
}

TEST_F(Redirect, PostIsRepeatedAsGet) {
  TMemoryStream body;
  body.WriteString("a=1");
  body.SetPosition(0);
  cli_.SetSendStream(&body);
  ASSERT_TRUE(Run(server_.Url("/redirect/post"), httpPOST));
  EXPECT_EQ(Document(), "hello");
  // The client's own request type turns into GET after the redirection.
  EXPECT_EQ(cli_.RequestType(), httpGET);
  EXPECT_EQ(RequestLines(), (std::vector<std::string>{"first POST /redirect/post HTTP/1.0", "first GET /plain HTTP/1.0"}));
  // The repeated request carries no body, so it names no length either.
  EXPECT_EQ(server_.Requests()[1].bytes.find("Content-Length"), std::string::npos);
}

TEST_F(Redirect, CredentialsAndCookiesStayWithTheirSite) {
  cli_.SetUsername("user");
  cli_.SetPassword("pw");
  cli_.SetCookie("session=42");
  const std::string auth = "Authorization: Basic dXNlcjpwdw==";
  // Same host and port: both go along.
  ASSERT_TRUE(Run(server_.Url("/redirect/absolute")));
  // Requests 0 and 1 belong to this Run; the next Run's are 2 and 3.
  EXPECT_TRUE(Sent(0, auth) && Sent(0, "Cookie: session=42"));
  EXPECT_TRUE(Sent(1, auth) && Sent(1, "Cookie: session=42"));
  // Another port: neither.
  ASSERT_TRUE(Run(server_.Url("/redirect/port")));
  EXPECT_TRUE(Sent(2, auth) && Sent(2, "Cookie: session=42"));
  EXPECT_FALSE(Sent(3, "Authorization:"));
  EXPECT_FALSE(Sent(3, "Cookie:"));
  // The Host header names the second port, showing where the redirected request went.
  EXPECT_TRUE(Sent(3, "Host: 127.0.0.1:" + std::to_string(server_.SecondPort())));
}

TEST_F(Redirect, ThroughAProxyTheProxyPortHolds) {
  // The proxy names its port; ProxyPort keeps its default "80", where nobody listens.
  cli_.SetProxy("127.0.0.1:" + std::to_string(server_.Port()));
  ASSERT_TRUE(Run("http://www.gallery.example/redirect/absolute"));
  EXPECT_EQ(cli_.StatusCode(), 200);
  EXPECT_EQ(Document(), "hello");
  // The location keeps the target's own host even though every connection went to the proxy.
  EXPECT_EQ(cli_.Location(), "http://www.gallery.example/plain");
  EXPECT_EQ(RequestLines(), (std::vector<std::string>{"first GET http://www.gallery.example/redirect/absolute HTTP/1.0",
                                                      "first GET http://www.gallery.example/plain HTTP/1.0"}));
}

}  // namespace
