#include <gtest/gtest.h>

#include <string>

#include "socket/wsock_buf.h"

namespace {

std::string Unread(const TBuffer& b) {
  int len = 0;
  const uint8_t* p = b.UnreadPart(len);
  return std::string(reinterpret_cast<const char*>(p), len);
}

TEST(SendBuffer, AppendsUpToItsSizeAndIsReusedOnceEmpty) {
  TBuffer b(8);
  EXPECT_EQ(b.Append("abcde", 5), 5);
  EXPECT_EQ(b.Append("fghij", 5), 3);  // only the room that is left
  EXPECT_EQ(b.Append("x", 1), 0);
  EXPECT_EQ(Unread(b), "abcdefgh");
  EXPECT_EQ(b.Consume(3), 3);
  EXPECT_EQ(Unread(b), "defgh");
  EXPECT_EQ(b.Append("x", 1), 0);  // still full behind the read position
  EXPECT_EQ(b.Consume(100), 5);
  EXPECT_EQ(Unread(b), "");
  EXPECT_EQ(b.Consume(1), 0);
  EXPECT_EQ(b.Append("12345678", 8), 8);  // emptied: starts again from the front
  EXPECT_EQ(Unread(b), "12345678");
}

TEST(SendBuffer, DefaultSizeAndResizeKeepTheBytes) {
  EXPECT_EQ(TBuffer(0).Size(), 1514);
  EXPECT_EQ(TBuffer(-5).Size(), 1514);
  TBuffer b(4);
  b.Append("abcd", 4);
  b.SetSize(10);
  EXPECT_EQ(b.Size(), 10);
  EXPECT_EQ(b.Append("ef", 2), 2);
  EXPECT_EQ(Unread(b), "abcdef");
  b.SetSize(2);  // must still hold the six stored bytes
  EXPECT_EQ(b.Size(), 6);
  EXPECT_EQ(Unread(b), "abcdef");
}

}  // namespace
