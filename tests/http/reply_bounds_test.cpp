#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/winsock/winsock.h"
#include "tests/http/http_fixture.h"
#include "tests/http/http_peers.h"

using http_test::ScriptServer;

// Servers that hold the connection, send more than they announce, flood the
// header or the body, frame the body in chunks, give a length that cannot be
// read or stop sending: every request ends once, within its bound, and says why.

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class ReplyBounds : public http_test::HttpClientTest {
 protected:
  void SetUp() override {
    HttpClientTest::SetUp();
    ASSERT_TRUE(server_.Started()) << "the scripted HTTP server did not start";
  }

  ScriptServer server_;
};

TEST_F(ReplyBounds, EachRequestEndsOnceWithItsReason) {
  const std::string kCutHeader = "Connection closed before the reply header ended";
  const std::string kCutDocument = "Connection closed before the document ended";
  const std::string kNotHttp = "Reply is not HTTP";
  const std::string kHeaderTooLong = "HTTP header too long";
  const std::string kBadLength = "Invalid Content-Length";
  const auto kAborted = winsock::WSAECONNABORTED;
  const std::vector<std::string> kDocument = {"doc begin", "doc end"};
  std::string large;
  for (int i = 0; i < 300000; ++i) large += static_cast<char>((i * 131 + i / 4093) & 0xFF);
  const struct {
    std::string path;
    THttpRequest rq;
    int status;
    std::string reason;
    std::string document;
    uint16_t error;
    std::vector<std::string> events;
    int header_lines;
  } cases[] = {
      // The document ends at its length although the server holds the connection.
      {"/held", httpGET, 200, "OK", "hello", 0, kDocument, 3},
      {"/held", httpHEAD, 200, "OK", "", 0, {}, 3},
      // A HEAD reply's body, sent all the same, is no document.
      {"/plain", httpHEAD, 200, "OK", "", 0, {}, 3},
      // What follows the announced length is no part of the document.
      {"/beyond-length", httpGET, 200, "OK", std::string(100, 'd'), 0, kDocument, 2},
      // An interim reply is not the answer: the one after it is.
      {"/continue", httpGET, 200, "OK", "hello", 0, kDocument, 3},
      {"/continue-only", httpGET, 404, kCutHeader, "", winsock::WSAECONNRESET, {}, 0},
      {"/not-http", httpGET, 404, kNotHttp, "", winsock::WSAECONNABORTED, {}, 0},
      {"/no-status-code", httpGET, 404, kNotHttp, "", winsock::WSAECONNABORTED, {}, 0},
      // A hundred header lines are taken, the hundred and first is not.
      {"/fields/98", httpGET, 200, "OK", "ok", 0, kDocument, 100},
      {"/fields/99", httpGET, 404, kHeaderTooLong, "", winsock::WSAEMSGSIZE, {}, 0},
      {"/flood-header", httpGET, 404, kHeaderTooLong, "", winsock::WSAEMSGSIZE, {}, 0},
      {"/flood-continue", httpGET, 404, kHeaderTooLong, "", winsock::WSAEMSGSIZE, {}, 0},
      // The last chunk ends the document although the server holds the connection.
      {"/chunked", httpGET, 200, "OK", "chunked reply, whole", 0, kDocument, 2},
      {"/chunked", httpHEAD, 200, "OK", "", 0, {}, 2},
      {"/chunked-ext", httpGET, 200, "OK", "0123456789" + std::string(27, 'x'), 0, kDocument, 3},
      {"/chunked-large", httpGET, 200, "OK", large + "ok", 0, kDocument, 2},
      {"/chunked-bytewise", httpGET, 200, "OK", "Wikipedia", 0, kDocument, 2},
      // Cut short before the last chunk: a failure that says why, and no end of document.
      {"/chunked-cut", httpGET, 200, kCutDocument, "hel", winsock::WSAECONNRESET, {"doc begin"}, 2},
      {"/chunked-reset", httpGET, 200, "Connection reset by peer (Error #10054)", "hel", winsock::WSAECONNRESET,
       {"doc begin"}, 2},
      {"/chunked-bad", httpGET, 404, "Invalid chunked body", "hello", kAborted, {"doc begin"}, 2},
      {"/gzip-coded", httpGET, 404, "Transfer-Encoding not supported", "", kAborted, {}, 2},
      {"/length/-5", httpGET, 404, kBadLength, "", kAborted, {}, 2},
      {"/length/5abc", httpGET, 404, kBadLength, "", kAborted, {}, 2},
      {"/length/99999999999999999999999", httpGET, 404, kBadLength, "", kAborted, {}, 2},
      {"/length-twice", httpGET, 404, kBadLength, "", kAborted, {}, 3},
  };
  // Far beyond what any case needs: a request that waits for it has hung.
  cli_.SetTimeout(20);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + (c.rq == httpHEAD ? " (HEAD)" : ""));
    events_.clear();
    document_.Clear();
    done_ = 0;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(Run(server_.Url(c.path), c.rq));
    EXPECT_LT(SecondsSince(start), 5);
    ExpectEnded(c.status, c.reason, c.error);
    EXPECT_EQ(Document(), c.document);
    EXPECT_EQ(cli_.RcvdCount(), static_cast<int64_t>(c.document.size()));
    EXPECT_EQ(events_, c.events);
    EXPECT_EQ(cli_.RcvdHeader().Count(), c.header_lines);
  }
}

TEST_F(ReplyBounds, InterimReplyLeavesOnlyTheFinalHeader) {
  ASSERT_TRUE(Run(server_.Url("/continue")));
  EXPECT_EQ(cli_.RcvdHeader().Lines(),
            (std::vector<std::string>{"HTTP/1.0 200 OK", "Content-Type: text/plain", "Content-Length: 5"}));
  EXPECT_EQ(cli_.ContentLength(), 5);
}

TEST_F(ReplyBounds, AsynchronousRequestEndsAtItsTimeOutAsAWhole) {
  cli_.SetTimeout(1);
  // Nothing at all; then a body that keeps coming, a byte at a time.
  for (const std::string path : {"/silent", "/drip"}) {
    SCOPED_TRACE(path);
    events_.clear();
    done_ = 0;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(Run(server_.Url(path)));
    const double seconds = SecondsSince(start);
    EXPECT_GE(seconds, 0.9);
    EXPECT_LT(seconds, 5);
    ExpectEnded(404, "Timeout", winsock::WSAETIMEDOUT);
    EXPECT_EQ(std::find(events_.begin(), events_.end(), "doc end"), events_.end());
  }
  // The component is free again, and the next request has a time-out of its own.
  done_ = 0;
  ASSERT_TRUE(Run(server_.Url("/plain")));
  EXPECT_EQ(cli_.StatusCode(), 200);
  EXPECT_EQ(Document().substr(Document().size() - 5), "hello");
  socket_test::PumpFor(1500);
  EXPECT_EQ(done_, 1);
  EXPECT_EQ(cli_.ReasonPhrase(), "OK");
}

TEST_F(ReplyBounds, TimeOutEndsARequestWhoseDataNeverStopsForASlowReceiver) {
  // A receiver that takes 2 ms a block (a slow disk) never catches up with
  // the flood, and its time-out still comes on time: the request ends by its
  // 2 s time-out, where a starved one would not end before the bound.
  http_test::SocksReplyPeer flooding_socks({"HTTP/1.0 200 OK\r\n\r\n"}, "flood");
  ASSERT_TRUE(flooding_socks.Started());
  const struct {
    std::string name;
    std::string url;
    uint16_t socks_port;
  } cases[] = {
      {"endless body", server_.Url("/flood-body"), 0},
      {"SOCKS server that grants, then floods", "http://127.0.0.1:8080/", flooding_socks.Port()},
  };
  cli_.SetRcvdStream(nullptr);
  int64_t received_at_end = 0;
  cli_.OnDocData = [](TObject*, const void*, int) { std::this_thread::sleep_for(std::chrono::milliseconds(2)); };
  cli_.OnRequestDone = [&](TObject*, THttpRequest, uint16_t error) {
    ++done_;
    done_error_ = error;
    received_at_end = cli_.RcvdCount();
  };
  cli_.SetTimeout(2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    done_ = 0;
    cli_.SetSocksServer(c.socks_port == 0 ? "" : "127.0.0.1");
    cli_.SetSocksPort(std::to_string(c.socks_port));
    ASSERT_TRUE(Run(c.url, httpGET, 60000));
    ExpectEnded(404, "Timeout", winsock::WSAETIMEDOUT);
    EXPECT_GT(received_at_end, 0);  // the flood did reach the handler
  }
}

TEST_F(ReplyBounds, SynchronousGetOfAHeldDocumentEndsAtItsLength) {
  cli_.SetTimeout(20);
  cli_.SetURL(server_.Url("/held"));
  const auto start = std::chrono::steady_clock::now();
  cli_.Get();
  EXPECT_LT(SecondsSince(start), 5);
  EXPECT_EQ(cli_.StatusCode(), 200);
  EXPECT_EQ(cli_.ReasonPhrase(), "OK");
  EXPECT_EQ(cli_.ErrorCode(), 0);
  EXPECT_EQ(Document(), "hello");
}

}  // namespace
