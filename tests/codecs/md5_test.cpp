/*
 * Tests the MD5 routines through Digest, which hashes a whole buffer with MD5UpdateLong and
 * renders the result in lowercase hex. Results are compared with the reference digests, with the
 * md5sum tool across many lengths, and with the same bytes fed in pieces through MD5Update. A last
 * case checks that MD5Final zeroes the context.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "codecs/md5.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tools.h"
#include "platform/core/files.h"

namespace {

std::string Hex(const MD5Digest& d) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (uint8_t b : d) {
    // The high nibble comes first, so byte 0xA5 gives "a5".
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

std::string Digest(const std::string& bytes) {
  MD5Context c;
  MD5Init(c);
  MD5UpdateLong(c, bytes.data(), bytes.size());
  MD5Digest d;
  MD5Final(d, c);
  return Hex(d);
}

std::string Pattern(size_t n) {
  std::string s(n, '\0');
  // The i / 251 term grows by one or two over any 256 positions, so the byte at i + 256 always
  // differs from the byte at i.
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return s;
}

}  // namespace

TEST(MD5, Rfc1321TestSuite) {
  struct Case {
    const char* input;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) EXPECT_EQ(Digest(c.input), c.digest) << c.input;
}

TEST(MD5, AgreesWithMd5sumAcrossPaddingBoundariesAndLargeSizes) {
  REQUIRE_TOOL("md5sum");
  testing_support::TempDir dir;
  std::vector<size_t> sizes;
  // Every length from 0 to 200 crosses MD5's 64-byte block and padding edges more than once.
  for (size_t n = 0; n <= 200; ++n) sizes.push_back(n);
  for (size_t n : {16383u, 16384u, 16385u, 32768u, 40000u, 1000003u}) sizes.push_back(n);
  for (size_t n : sizes) {
    std::string bytes = Pattern(n);
    WriteFileBytes(dir.File("in"), bytes);
    auto r = testing_support::RunTool({"md5sum", dir.File("in")});
    ASSERT_EQ(r.exit_code, 0);
    // md5sum prints the 32 hex digits first, so only that prefix is compared.
    EXPECT_EQ(Digest(bytes), r.output.substr(0, 32)) << "length " << n;
  }
}

TEST(MD5, PiecesGiveTheSameDigestAsOneCall) {
  const std::string bytes = Pattern(40000);
  MD5Context pieces;
  MD5Init(pieces);
  MD5Update(pieces, bytes.data(), 16384);
  MD5Update(pieces, bytes.data() + 16384, 16384);
  // 16384 + 16384 + 7232 = 40000, the whole buffer.
  MD5Update(pieces, bytes.data() + 32768, 7232);
  MD5Digest d;
  MD5Final(d, pieces);
  EXPECT_EQ(Hex(d), Digest(bytes));

  // Odd piece sizes that straddle the block buffer.
  MD5Context odd;
  MD5Init(odd);
  // Steps go 1, 14, 27, ... 105, then 21, and the last piece is cut to what remains.
  for (size_t at = 0, step = 1; at < bytes.size(); at += step, step = step % 97 + 13)
    MD5Update(odd, bytes.data() + at, std::min(step, bytes.size() - at));
  MD5Final(d, odd);
  EXPECT_EQ(Hex(d), Digest(bytes));
}

TEST(MD5, FinalClearsTheContext) {
  MD5Context c;
  MD5Init(c);
  MD5Update(c, "abc", 3);
  MD5Digest d;
  MD5Final(d, c);
  MD5Context zero;
  std::memset(&zero, 0, sizeof zero);
  EXPECT_EQ(std::memcmp(&c, &zero, sizeof c), 0);
}
