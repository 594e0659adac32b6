#include <gtest/gtest.h>

#include <string>

#include "platform/core/date_time.h"
#include "platform/core/exceptions.h"
#include "tests/http/http_fixture.h"
#include "tests/http/http_peers.h"

using http_test::ScriptServer;

namespace {

class RequestHeader : public http_test::HttpClientTest {
 protected:
  void SetUp() override {
    HttpClientTest::SetUp();
    ASSERT_TRUE(server_.Started()) << "the scripted HTTP server did not start";
  }

  std::string Host() const { return "127.0.0.1:" + std::to_string(server_.Port()); }

  ScriptServer server_;
};

// A request body whose reading fails, as a file on a lost drive would.
class UnreadableStream : public TMemoryStream {
 public:
  size_t Read(void*, size_t) override { throw EInOutError("Cannot read file body.txt", 5); }
};

const std::string kAccept = "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\r\n";
const std::string kAgent = "User-Agent: Mozilla/3.0 (compatible)\r\n";

TEST_F(RequestHeader, ExactBytesOfEachKindOfRequest) {
  TMemoryStream body;
  const struct {
    std::string name;
    std::function<void(THttpCli&)> setup;
    std::string path;  // asked of the server
    THttpRequest rq;
    std::function<std::string(const std::string& host)> want;
  } cases[] = {
      {"defaults", [](THttpCli&) {}, "/ENG/version_mk.html", httpGET,
       [](const std::string& h) {
         return "GET /ENG/version_mk.html HTTP/1.0\r\n" + kAccept + kAgent + "Host: " + h + "\r\n\r\n";
       }},
      {"every optional line of a HEAD",
       [](THttpCli& c) {
         c.SetSender("me@mail.example");
         c.SetReference("http://from.example/");
         c.SetAcceptLanguage("de, en");
         c.SetNoCache(true);
         std::tm t{};
         t.tm_year = 126;
         t.tm_mon = 11;
         t.tm_mday = 7;
         t.tm_hour = 21;
         t.tm_min = 48;
         t.tm_sec = 5;
         c.SetModifiedSince(TmToDateTime(t));
         c.SetUsername("user");
         c.SetPassword("pass");
         c.SetCookie("a=1; b=2");
         c.SetContentRangeBegin("100");
       },
       "/plain", httpHEAD,
       [](const std::string& h) {
         return "HEAD /plain HTTP/1.0\r\nFrom: me@mail.example\r\n" + kAccept +
                "Referer: http://from.example/\r\nAccept-Language: de, en\r\n" + kAgent + "Host: " + h +
                "\r\nPragma: no-cache\r\nIf-Modified-Since: Mon, 07 Dec 2026 21:48:05 GMT\r\n"
                "Authorization: Basic dXNlcjpwYXNz\r\nCookie: a=1; b=2\r\nRange: bytes=100-\r\n\r\n";
       }},
      {"a POST with credentials in the address",
       [&body](THttpCli& c) {
         body.WriteString("name=gallery&x=1");
         body.SetPosition(0);
         c.SetSendStream(&body);
         c.SetAccept("");
         c.SetAgent("");
       },
       "/plain", httpPOST,
       [](const std::string& h) {
         return "POST /plain HTTP/1.0\r\nContent-Type: application/x-www-form-urlencoded\r\nHost: " + h +
                "\r\nContent-Length: 16\r\nAuthorization: Basic Z2FsbGVyeTpzM2NyZXQ=\r\n\r\nname=gallery&x=1";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    THttpCli cli;
    c.setup(cli);
    std::string url = server_.Url(c.path);
    if (c.rq == httpPOST) url = "http://gallery:s3cret@" + url.substr(7);
    cli.SetURL(url);
    bool done = false;
    cli.OnRequestDone = [&](TObject*, THttpRequest, uint16_t) { done = true; };
    cli.DoRequestAsync(c.rq);
    ASSERT_TRUE(socket_test::WaitFor([&] { return done; }, 10000));
    const auto requests = server_.Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().bytes, c.want(Host()));
  }
  EXPECT_TRUE(cli_.ContentRangeBegin().empty());
}

TEST_F(RequestHeader, DefaultsAndDocumentName) {
  ASSERT_TRUE(Run(server_.Url("/ENG/version_mk.html")));
  EXPECT_EQ(cli_.DocName(), "version_mk.html");
  EXPECT_EQ(cli_.StatusCode(), 200);
  EXPECT_EQ(Document(), "<version>1.5</version>");
  // Without a path the request asks for "/" and names the document "document.htm".
  ASSERT_TRUE(Run("http://127.0.0.1:" + std::to_string(server_.Port())));
  EXPECT_EQ(cli_.DocName(), "document.htm");
  const auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].bytes.substr(0, 16), "GET / HTTP/1.0\r\n");
}

TEST_F(RequestHeader, ThroughAnHttpProxy) {
  // The scripted server stands in for the proxy; the document's host is never looked up.
  cli_.SetProxy("127.0.0.1:" + std::to_string(server_.Port()));
  cli_.SetProxyUsername("proxyuser");
  cli_.SetProxyPassword("proxypw");
  ASSERT_TRUE(Run("http://www.gallery.example/plain"));
  EXPECT_EQ(Document(), "hello");
  ASSERT_TRUE(Run("http://www.gallery.example:8080/plain"));
  const auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  const std::string proxy_auth = "Proxy-Authorization: Basic cHJveHl1c2VyOnByb3h5cHc=\r\n";
  EXPECT_EQ(requests[0].bytes, "GET http://www.gallery.example/plain HTTP/1.0\r\n" + kAccept + kAgent +
                                   "Host: www.gallery.example\r\n" + proxy_auth + "\r\n");
  EXPECT_EQ(requests[1].bytes, "GET http://www.gallery.example:8080/plain HTTP/1.0\r\n" + kAccept + kAgent +
                                   "Host: www.gallery.example:8080\r\n" + proxy_auth + "\r\n");
}

TEST_F(RequestHeader, LineBreaksAndNulInAnyValueAreRefusedBeforeAnythingIsSent) {
  const std::string url = server_.Url("/plain");
  const std::vector<std::pair<std::string, std::function<void(THttpCli&, const std::string&)>>> values = {
      {"URL", [&](THttpCli& c, const std::string& bad) { c.SetURL(url + bad); }},
      {"URL", [&](THttpCli& c, const std::string& bad) { c.SetURL("http://127.0.0.1" + bad + url.substr(16)); }},
      {"Proxy", [](THttpCli& c, const std::string& bad) { c.SetProxy("127.0.0.1" + bad); }},
      {"Sender", [](THttpCli& c, const std::string& bad) { c.SetSender("me@x.test" + bad); }},
      {"Accept", [](THttpCli& c, const std::string& bad) { c.SetAccept("*/*" + bad); }},
      {"AcceptLanguage", [](THttpCli& c, const std::string& bad) { c.SetAcceptLanguage("de" + bad); }},
      {"Reference", [](THttpCli& c, const std::string& bad) { c.SetReference("http://x.test/" + bad); }},
      {"Agent", [](THttpCli& c, const std::string& bad) { c.SetAgent("gallery" + bad); }},
      {"Cookie", [](THttpCli& c, const std::string& bad) { c.SetCookie("a=1" + bad); }},
      {"ContentTypePost", [](THttpCli& c, const std::string& bad) { c.SetContentTypePost("text/plain" + bad); }},
      {"ContentRangeBegin", [](THttpCli& c, const std::string& bad) { c.SetContentRangeBegin("1" + bad); }},
      {"ContentRangeEnd", [](THttpCli& c, const std::string& bad) { c.SetContentRangeEnd("2" + bad); }},
      {"Username", [](THttpCli& c, const std::string& bad) { c.SetUsername("anna" + bad); }},
      {"Password", [](THttpCli& c, const std::string& bad) { c.SetPassword("pw" + bad); }},
      {"ProxyUsername", [](THttpCli& c, const std::string& bad) { c.SetProxyUsername("p" + bad); }},
      {"ProxyPassword", [](THttpCli& c, const std::string& bad) { c.SetProxyPassword("p" + bad); }},
  };
  const std::string injections[] = {"\r\nX-Injected: 1", "\nX-Injected: 1", "\rX-Injected: 1",
                                    std::string("\0X-Injected: 1", 15)};
  for (const auto& [name, set] : values) {
    for (const std::string& bad : injections) {
      SCOPED_TRACE(name + " with byte " + std::to_string(static_cast<int>(bad[0])));
      THttpCli cli;
      cli.SetURL(url);
      set(cli, bad);
      try {
        cli.DoRequestAsync(httpGET);
        ADD_FAILURE() << "the request went out";
      } catch (const EHttpException& e) {
        EXPECT_EQ(e.ErrorCode(), httperrBadValue);
        EXPECT_EQ(e.Message(), name + " must not hold a line break or a NUL character");
      }
      EXPECT_EQ(cli.State(), httpReady);
    }
  }
  socket_test::PumpFor(200);
  EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(RequestHeader, FailureWhileTheRequestGoesOutEndsItWithTheFailuresText) {
  UnreadableStream body;
  const struct {
    const char* name;
    THttpRequest rq;
    std::function<void(THttpCli&)> arrange;
    std::string reason;
  } cases[] = {
      {"header handler raises", httpGET,
       [](THttpCli& c) {
         c.OnBeforeHeaderSend = [](TObject*, const std::string&, TStrings&) { throw Exception("no header today"); };
       },
       "no header today"},
      {"body unreadable", httpPOST, [&](THttpCli& c) { c.SetSendStream(&body); }, "Cannot read file body.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    THttpCli cli;
    int done = 0;
    uint16_t done_error = 0;
    cli.OnRequestDone = [&](TObject*, THttpRequest, uint16_t error) {
      ++done;
      done_error = error;
    };
    c.arrange(cli);
    cli.SetURL(server_.Url("/plain"));
    cli.DoRequestAsync(c.rq);
    ASSERT_TRUE(socket_test::WaitFor([&] { return done == 1; }));
    EXPECT_EQ(cli.StatusCode(), 404);
    EXPECT_EQ(cli.ReasonPhrase(), c.reason);
    EXPECT_EQ(done_error, 10054);
    EXPECT_EQ(cli.State(), httpReady);
    socket_test::PumpFor(100);
    EXPECT_EQ(done, 1);
  }
}

TEST_F(RequestHeader, BlankInThePathIsSentEncoded) {
  ASSERT_TRUE(Run(server_.Url("/a b")));
  EXPECT_EQ(Document(), "blank");
  ASSERT_FALSE(server_.Requests().empty());
  const std::string line = "GET /a%20b HTTP/1.0\r\n";
  EXPECT_EQ(server_.Requests().back().bytes.substr(0, line.size()), line);
}

TEST_F(RequestHeader, HandlersMayChangeAndDropLines) {
  std::vector<std::string> order;
  cli_.OnRequestHeaderBegin = [&](TObject*) { order.push_back("header begin"); };
  cli_.OnBeforeHeaderSend = [&](TObject*, const std::string& method, TStrings& headers) {
    order.push_back("before " + method);
    headers.Add("X-Extra: 1");
  };
  cli_.OnCommand = [&](TObject*, std::string& line) {
    if (line.rfind("Accept:", 0) == 0) line.clear();
    if (line.rfind("User-Agent:", 0) == 0) line = "User-Agent: gallery";
  };
  cli_.OnRequestHeaderEnd = [&](TObject*) { order.push_back("header end"); };
  ASSERT_TRUE(Run(server_.Url("/plain")));
  EXPECT_EQ(order, (std::vector<std::string>{"header begin", "before GET", "header end"}));
  EXPECT_EQ(server_.Requests().back().bytes,
            "GET /plain HTTP/1.0\r\nUser-Agent: gallery\r\nHost: " + Host() + "\r\nX-Extra: 1\r\n\r\n");
}

}  // namespace
