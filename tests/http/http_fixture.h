#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "http/http_cli.h"
#include "platform/core/streams.h"
#include "tests/socket/pump.h"

namespace http_test {

// A client with its document in memory and its events in a log.
class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cli_.SetRcvdStream(&document_);
    cli_.OnDocBegin = [this](TObject*) { events_.push_back("doc begin"); };
    cli_.OnDocEnd = [this](TObject*) { events_.push_back("doc end"); };
    cli_.OnLocationChange = [this](TObject*) { events_.push_back("location " + cli_.Location()); };
    cli_.OnCookie = [this](TObject*, const std::string& data, bool&) { cookies_.push_back(data); };
    cli_.OnRequestDone = [this](TObject*, THttpRequest, uint16_t error) {
      ++done_;
      done_error_ = error;
    };
  }

  // Runs the request to its end (bounded); false when it did not end.
  bool Run(const std::string& url, THttpRequest rq = httpGET, int ms = 10000) {
    cli_.SetURL(url);
    const int before = done_;
    cli_.DoRequestAsync(rq);
    return socket_test::WaitFor([&] { return done_ > before; }, ms);
  }

  std::string Document() const { return document_.Bytes(); }

  // After Run: the request ended in the ready state with the status, reason
  // and error given, and no second OnRequestDone follows.
  void ExpectEnded(int status, const std::string& reason, uint16_t error) {
    socket_test::PumpFor(200);
    EXPECT_EQ(done_, 1) << "OnRequestDone must come exactly once";
    EXPECT_EQ(cli_.State(), httpReady);
    EXPECT_EQ(cli_.StatusCode(), status);
    EXPECT_EQ(cli_.ReasonPhrase(), reason);
    EXPECT_EQ(done_error_, error);
  }

  THttpCli cli_;
  TMemoryStream document_;
  std::vector<std::string> events_;
  std::vector<std::string> cookies_;
  int done_ = 0;
  uint16_t done_error_ = 0;
};

}  // namespace http_test
