#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/winsock/winsock.h"
#include "tests/http/http_fixture.h"
#include "tests/http/http_peers.h"

using http_test::ScriptServer;

// Servers that hold the connection, send more than they announce, flood the
// header or stop sending: every request ends once, within its bound, and
// says why.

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

  // True when no second OnRequestDone follows the first.
  bool EndedOnce() {
    socket_test::PumpFor(200);
    return done_ == 1;
  }

  ScriptServer server_;
};

TEST_F(ReplyBounds, EachRequestEndsOnceWithItsReason) {
  const std::string kCutHeader = "Connection closed before the reply header ended";
  const std::string kNotHttp = "Reply is not HTTP";
  const std::string kHeaderTooLong = "HTTP header too long";
  const std::vector<std::string> kDocument = {"doc begin", "doc end"};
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
    EXPECT_TRUE(EndedOnce());
    EXPECT_EQ(cli_.State(), httpReady);
    EXPECT_EQ(cli_.StatusCode(), c.status);
    EXPECT_EQ(cli_.ReasonPhrase(), c.reason);
    EXPECT_EQ(Document(), c.document);
    EXPECT_EQ(cli_.RcvdCount(), static_cast<int64_t>(c.document.size()));
    EXPECT_EQ(done_error_, c.error);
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
    EXPECT_TRUE(EndedOnce());
    EXPECT_EQ(cli_.State(), httpReady);
    EXPECT_EQ(cli_.StatusCode(), 404);
    EXPECT_EQ(cli_.ReasonPhrase(), "Timeout");
    EXPECT_EQ(done_error_, winsock::WSAETIMEDOUT);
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
