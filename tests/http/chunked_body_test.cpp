#include <gtest/gtest.h>

#include <string>

#include "http/chunked_body.h"

namespace {

struct Decoded {
  std::string data;
  TChunkedBody::TState state;
  size_t used;  // bytes taken, the last chunk's line included
};

// Feeds the framing in pieces of the size given, as arrivals would split it.
Decoded Decode(const std::string& framing, size_t piece) {
  TChunkedBody body;
  Decoded out{"", TChunkedBody::cbReading, 0};
  for (size_t at = 0; at < framing.size() && body.State() == TChunkedBody::cbReading; at += piece) {
    const std::string arrival = framing.substr(at, piece);
    for (size_t used = 0; used < arrival.size() && body.State() == TChunkedBody::cbReading;) {
      const char* data;
      int len;
      used += body.Take(arrival.data() + used, static_cast<int>(arrival.size() - used), data, len);
      out.data.append(data, static_cast<size_t>(len));
      out.used = at + used;
    }
  }
  out.state = body.State();
  return out;
}

TEST(ChunkedBody, FramingOfEveryShapeInAnySplit) {
  using S = TChunkedBody::TState;
  const struct {
    std::string framing;
    std::string data;
    S state;
  } cases[] = {
      {"4\r\nWiki\r\n5\r\npedia\r\n0\r\n\r\n", "Wikipedia", S::cbDone},
      // Line feeds alone, upper-case sizes, blanks after the size, extensions.
      {"3\nabc\n0\n", "abc", S::cbDone},
      {"A\r\n0123456789\r\n0\r\n", "0123456789", S::cbDone},
      {"2 \t\r\nab\r\n0;last\r\n", "ab", S::cbDone},
      {"2;name=\"v;\"\r\nab\r\n00\r\n", "ab", S::cbDone},
      // What follows the last chunk is not read.
      {"1\r\nx\r\n0\r\nTrailer: 1\r\n\r\nrubbish", "x", S::cbDone},
      // Not over yet: the size line, the data or its line end still to come.
      {"5\r\nhel", "hel", S::cbReading},
      {"5\r\nhello", "hello", S::cbReading},
      {"5\r\nhello\r\n1", "hello", S::cbReading},
      // No framing at all.
      {"\r\n", "", S::cbInvalid},
      {"zz\r\nmore\r\n", "", S::cbInvalid},
      {"-5\r\nhello\r\n", "", S::cbInvalid},
      {"5\r\nhelloX\r\n", "hello", S::cbInvalid},
      {"5 5\r\nhello\r\n", "", S::cbInvalid},
      {"5\r\r\nhello\r\n", "", S::cbInvalid},
      {";ext\r\n", "", S::cbInvalid},
      {"1000000000000000\r\n", "", S::cbInvalid},  // sixteen digits
      {"1;" + std::string(5000, 'e') + "\r\nx\r\n0\r\n", "", S::cbInvalid},
  };
  for (const auto& c : cases) {
    for (size_t piece : {c.framing.size(), size_t{1}, size_t{2}, size_t{3}}) {
      SCOPED_TRACE(c.framing.substr(0, 40) + " in pieces of " + std::to_string(piece));
      const Decoded d = Decode(c.framing, piece);
      EXPECT_EQ(d.data, c.data);
      EXPECT_EQ(d.state, c.state);
    }
  }
}

TEST(ChunkedBody, StopsRightAfterTheLastChunkLine) {
  const std::string framing = "3\r\nabc\r\n0\r\n";
  const Decoded d = Decode(framing + "X-Trailer: 1\r\n\r\n", 1024);
  EXPECT_EQ(d.used, framing.size());
  EXPECT_EQ(d.state, TChunkedBody::cbDone);
}

}  // namespace
