#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/core/files.h"
#include "platform/winsock/winsock.h"
#include "tests/http/http_fixture.h"
#include "tests/http/http_peers.h"
#include "tests/support/descriptors_used_up.h"

using http_test::FileServer;
using http_test::ScriptServer;

namespace {

class Response : public http_test::HttpClientTest {
 protected:
  void SetUp() override {
    HttpClientTest::SetUp();
    ASSERT_TRUE(server_.Started()) << "the scripted HTTP server did not start";
  }
  ScriptServer server_;
};

TEST_F(Response, RepliesOfEveryShape) {
  const std::string kCutHeader = "Connection closed before the reply header ended";
  const struct {
    std::string path;
    int status;
    std::string reason;
    std::string document;
    int64_t content_length;
    std::string doc_name;
    std::string content_type;
    uint16_t error;
    std::vector<std::string> events;
  } cases[] = {
      {"/plain", 200, "OK", "hello", 5, "plain", "text/plain", 0, {"doc begin", "doc end"}},
      {"/status11", 200, "OK", "11", 2, "status11", "", 0, {"doc begin", "doc end"}},
      // The header's length of 0 ends the request although the server keeps the connection.
      {"/empty", 200, "OK", "", 0, "empty", "", 0, {}},
      {"/setup.exe", 200, "OK", "<html>an error page</html>", 26, "setup.htm", "text/html", 0, {"doc begin", "doc end"}},
      {"/noheader", 0, "", "<HTML><BODY>page</BODY></HTML>\r\nsecond line\r\nthird", -1, "noheader", "text/html", 0,
       {"doc begin", "doc end"}},
      {"/missing", 404, "Not Found", "<html>no such page</html>", -1, "missing.htm", "text/html", 0, {"doc begin", "doc end"}},
      {"/unknown-length", 200, "OK", "until the end", -1, "unknown-length", "text/plain", 0, {"doc begin", "doc end"}},
      // Cut short of its length: a failure that says why, and no end of document.
      {"/short", 200, "Connection closed before the document ended", "0123456789", 1000, "short", "",
       winsock::WSAECONNRESET, {"doc begin"}},
      {"/range", 206, "Partial Content", std::string(100, 'r'), 100, "range", "", 0, {"doc begin", "doc end"}},
      // Replies whose header never ends are failures, whatever came before.
      {"/longline", 404, "HTTP line too long", "", -1, "longline", "", winsock::WSAEMSGSIZE, {}},
      {"/cutheader", 404, kCutHeader, "", -1, "cutheader", "text/plain", winsock::WSAECONNRESET, {}},
      {"/cutheader-location", 404, kCutHeader, "", -1, "cutheader-location", "", winsock::WSAECONNRESET, {}},
      {"/nothing", 404, kCutHeader, "", -1, "nothing", "", winsock::WSAECONNRESET, {}},
      // A location that would add a line to the next request is not followed.
      {"/redirect/cr", 302, "Found", "", 0, "cr", "", 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    events_.clear();
    document_.Clear();
    ASSERT_TRUE(Run(server_.Url(c.path)));
    EXPECT_EQ(cli_.State(), httpReady);
    EXPECT_EQ(cli_.StatusCode(), c.status);
    EXPECT_EQ(cli_.ReasonPhrase(), c.reason);
    EXPECT_EQ(Document(), c.document);
    EXPECT_EQ(cli_.RcvdCount(), static_cast<int64_t>(c.document.size()));
    EXPECT_EQ(cli_.ContentLength(), c.content_length);
    EXPECT_EQ(cli_.DocName(), c.doc_name);
    EXPECT_EQ(cli_.ContentType(), c.content_type);
    EXPECT_EQ(done_error_, c.error);
    EXPECT_EQ(events_, c.events);
  }
}

TEST_F(Response, HeaderValuesReachTheirProperties) {
  ASSERT_TRUE(Run(server_.Url("/range")));
  EXPECT_EQ(cli_.ContentRangeBegin(), "100");
  EXPECT_EQ(cli_.ContentRangeEnd(), "199");
  EXPECT_EQ(cli_.AcceptRanges(), "bytes");
  EXPECT_EQ(cli_.RcvdHeader().Lines(),
            (std::vector<std::string>{"HTTP/1.0 206 Partial Content", "Content-Range: bytes 100-199/1000",
                                      "Content-Length: 100", "Accept-Ranges: bytes"}));
  ASSERT_TRUE(Run(server_.Url("/cookie")));
  EXPECT_EQ(cookies_, (std::vector<std::string>{"first=1; path=/", "second=2"}));
}

TEST_F(Response, HeaderLineOfTheBufferSizeEndsTheRequestWithNothingInTheDocument) {
  int doc_data = 0;
  cli_.OnDocData = [&](TObject*, const void*, int) { ++doc_data; };
  ASSERT_TRUE(Run(server_.Url("/longline")));
  EXPECT_EQ(cli_.State(), httpReady);
  EXPECT_EQ(doc_data, 0);
  EXPECT_EQ(Document(), "");
  EXPECT_EQ(cli_.RcvdCount(), 0);
  // A line just short of the buffer is an ordinary header line.
  ASSERT_TRUE(Run(server_.Url("/longline-exact")));
  EXPECT_EQ(Document(), "body of a header just short of the limit");
  EXPECT_EQ(cli_.RcvdHeader().Count(), 2);
}

TEST_F(Response, SecondRequestWhileBusyIsRefused) {
  cli_.SetURL(server_.Url("/plain"));
  cli_.DoRequestAsync(httpGET);
  try {
    cli_.DoRequestAsync(httpGET);
    ADD_FAILURE() << "a second request while busy went through";
  } catch (const EHttpException& e) {
    EXPECT_EQ(e.ErrorCode(), 1);
    EXPECT_EQ(e.Message(), "HTTP component is busy");
  }
  ASSERT_TRUE(socket_test::WaitFor([&] { return done_ == 1; }));
  EXPECT_EQ(Document(), "hello");
  try {
    cli_.DoRequestAsync(httpPOST);
    ADD_FAILURE() << "a POST without a send stream went through";
  } catch (const EHttpException& e) {
    EXPECT_EQ(e.ErrorCode(), 2);
    EXPECT_EQ(e.Message(), "HTTP component has nothing to post");
  }
}

TEST_F(Response, NetworkFailuresBecomeStatus404WithTheirReasons) {
  const uint16_t closed = socket_test::ClosedPort();
  const std::string kNoSuchHost = "no-such-host.invalid";
  const std::string kIPv6 = "IPv6 addresses are not supported";
  const auto port_refused = [](const std::string& port) {
    return "can't connect: connect: WSocketResolvePort: Cannot convert port '" + port + "', Error #11004";
  };
  // The server's port plus 65536 would reach the server if cut to 16 bits.
  const std::string wrapped = std::to_string(server_.Port() + 65536);
  const struct {
    std::string url;
    std::string socks_server;
    std::string reason;
    uint16_t error;
    std::string proxy = "";
  } cases[] = {
      {"http://" + kNoSuchHost + "/x", "", "can't resolve hostname to IP address", 11001},
      {"http://127.0.0.1:" + std::to_string(closed) + "/x", "", "Connection refused (Error #10061)", 10061},
      // Connections that cannot even start end at once, with the cause.
      {"http://127.0.0.1:abc/", "",
       "can't connect: connect: WSocketResolvePort: Cannot convert port 'abc', Error #11004", winsock::WSAEINVAL},
      {"http://127.0.0.1:8080/", kNoSuchHost,
       "can't connect: connect: WSocketResolveHost: Cannot convert host address '" + kNoSuchHost + "', Error #11001",
       winsock::WSAEINVAL},
      {"http://:28080/x", "", "no host name in the address", winsock::WSAEINVAL},
      // A port past the last is refused before connecting; the last is tried
      // (nothing listens there).
      {"http://127.0.0.1:" + wrapped + "/plain", "", port_refused(wrapped), winsock::WSAEINVAL},
      {"http://127.0.0.1:65536/", "", port_refused("65536"), winsock::WSAEINVAL},
      {"http://127.0.0.1:93616/", "", port_refused("93616"), winsock::WSAEINVAL},
      {"http://127.0.0.1:65535/", "", "Connection refused (Error #10061)", 10061},
      // The clients speak IPv4 only, and say so of an IPv6 address.
      {"http://127.0.0.1:8080/", "::1",
       "can't connect: connect: WSocketResolveHost: '::1' IPv6 addresses are not supported.", winsock::WSAEINVAL},
      {"http://[::1]:8080/", "", kIPv6, winsock::WSAEAFNOSUPPORT},
      {"http://[::1]/", "", kIPv6, winsock::WSAEAFNOSUPPORT},
      {"http://127.0.0.1:8080/", "", kIPv6, winsock::WSAEAFNOSUPPORT, "::1"},
      {"http://127.0.0.1:8080/", "", kIPv6, winsock::WSAEAFNOSUPPORT, "[::1]"},
      {"http://127.0.0.1:8080/", "", kIPv6, winsock::WSAEAFNOSUPPORT, "fe80::1%eth0"},
  };
  cli_.SetTimeout(0);  // nothing but the request's own end stops it
  cli_.SetSocksPort("1080");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url + " " + c.socks_server + " " + c.proxy);
    done_ = 0;
    cli_.SetSocksServer(c.socks_server);
    cli_.SetProxy(c.proxy);
    ASSERT_TRUE(Run(c.url, httpGET, 30000));
    ExpectEnded(404, c.reason, c.error);
    EXPECT_EQ(cli_.ErrorCode(), c.error);
  }
  EXPECT_TRUE(server_.Requests().empty()) << "a request reached the server";
  cli_.SetProxy("");
  // A port is read by the digits it starts with.
  ASSERT_TRUE(Run("http://127.0.0.1:" + std::to_string(server_.Port()) + "abc/plain"));
  EXPECT_EQ(cli_.StatusCode(), 200);
  EXPECT_EQ(Document(), "hello");
}

TEST_F(Response, RequestEndsAtOnceWhenNoDescriptorIsLeft) {
  if (testing_support::kSanitizersNeedDescriptors)
    GTEST_SKIP() << "the sanitizers' own checks open descriptors, and would fail where the socket does";
  cli_.SetTimeout(0);
  {
    testing_support::DescriptorsUsedUp used_up;
    ASSERT_TRUE(Run("http://127.0.0.1:9/x"));
  }
  ExpectEnded(404, "can't connect: Too many open files (Error #10024)", winsock::WSAEMFILE);
  // Descriptors to be had again: the component works as before.
  ASSERT_TRUE(Run(server_.Url("/plain")));
  EXPECT_EQ(Document(), "hello");
}

TEST_F(Response, SynchronousGetOfARealFileServer) {
  FileServer files;
  ASSERT_TRUE(files.Started()) << "python3 -m http.server did not start";
  std::string content;
  for (int i = 0; i < 40000; ++i) content += static_cast<char>((i * 31 + i / 7) & 0xFF);
  WriteFileBytes(files.Folder() + "picture.bin", content);
  bool doc_end_inside = false;
  bool inside_get = false;
  cli_.OnDocEnd = [&](TObject*) { doc_end_inside = inside_get; };
  cli_.SetURL(files.Url("picture.bin"));
  inside_get = true;
  cli_.Get();
  inside_get = false;
  EXPECT_TRUE(doc_end_inside);
  EXPECT_EQ(cli_.StatusCode(), 200);
  EXPECT_EQ(cli_.ContentLength(), 40000);
  EXPECT_EQ(Document(), content);
  // OnRequestDone follows from the message loop.
  EXPECT_TRUE(socket_test::WaitFor([&] { return done_ == 1; }));

  document_.Clear();
  cli_.SetURL(files.Url("missing.html"));
  cli_.Get();
  EXPECT_EQ(cli_.StatusCode(), 404);
}

TEST_F(Response, SynchronousGetGivesUpAfterItsTimeout) {
  cli_.SetTimeout(1);
  cli_.SetURL(server_.Url("/silent"));
  const auto start = std::chrono::steady_clock::now();
  cli_.Get();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(seconds, 0.9);
  EXPECT_LT(seconds, 10);
  EXPECT_EQ(cli_.State(), httpReady);
  EXPECT_EQ(cli_.StatusCode(), 404);
  EXPECT_EQ(cli_.ReasonPhrase(), "Timeout");
  ASSERT_TRUE(socket_test::WaitFor([&] { return done_ == 1; }));
  // The component is free for the next request, and nothing of the old one comes back.
  cli_.SetURL(server_.Url("/plain"));
  cli_.Get();
  EXPECT_EQ(Document(), "hello");
  socket_test::PumpFor(200);
  EXPECT_EQ(done_, 2);
}

}  // namespace
