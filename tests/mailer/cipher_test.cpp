/*
 * Checks the table cipher: BuildCipherTable fills rows that are the 256-byte alphabet rotated left
 * by the row number. EncodeWithKey adds the key, repeated over the text, to each byte modulo 256,
 * and DecodeWithKey undoes it. The fixture builds a fresh table before each test. An empty key or
 * an unbuilt table throws and leaves the text as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "mailer/cipher.h"
#include "platform/core/exceptions.h"

namespace {

class Cipher : public ::testing::Test {
 protected:
  void SetUp() override { BuildCipherTable(table_); }
  TCipherTable table_;
};

// Reads through unsigned char so bytes above 127 compare as 128 to 255 rather than as negative
// values.
unsigned Byte(const std::string& s, size_t i) { return static_cast<unsigned char>(s[i]); }

}  // namespace

TEST_F(Cipher, TableRowsAreTheAlphabetRotatedLeft) {
  ASSERT_EQ(Alphabet().size(), 256u);
  for (unsigned j = 0; j < 256; ++j) EXPECT_EQ(Byte(Alphabet(), j), j);
  for (unsigned k : {0u, 1u, 100u, 255u}) {
    ASSERT_EQ(table_[k].size(), 256u);
    for (unsigned j : {0u, 1u, 155u, 254u, 255u}) EXPECT_EQ(Byte(table_[k], j), (j + k) % 256) << k << " " << j;
  }
}

TEST_F(Cipher, EncodeAddsTheRepeatedKeyAndDecodeUndoesIt) {
  std::string text(1, static_cast<char>(200));
  EncodeWithKey(table_, "d", text);  // 'd' is byte 100
  // 200 + 100 = 300, and 300 modulo 256 is 44.
  EXPECT_EQ(Byte(text, 0), 44u);
  DecodeWithKey(table_, "d", text);
  EXPECT_EQ(Byte(text, 0), 200u);

  // Longer than the key: the key restarts at its first byte.
  std::string account("name~mail.example.org~user~secret~25~me@example.org~1\r\n", 55);
  // A NUL and a 0xFF byte are appended so the wrap past 255 and the zero byte are both covered.
  account += std::string("\0\xff", 2);
  const std::string key = "5271kwepa3mx8qozt604219bn5563dlvyse";
  std::string scrambled = account;
  EncodeWithKey(table_, key, scrambled);
  ASSERT_EQ(scrambled.size(), account.size());
  for (size_t i = 0; i < account.size(); ++i)
    EXPECT_EQ(Byte(scrambled, i), (Byte(account, i) + Byte(key, i % key.size())) % 256) << i;
  DecodeWithKey(table_, key, scrambled);
  EXPECT_EQ(scrambled, account);

  std::string empty;
  EncodeWithKey(table_, key, empty);
  EXPECT_EQ(empty, "");
}

TEST_F(Cipher, EmptyKeyOrUnbuiltTableIsRefused) {
  std::string text = "abc";
  EXPECT_THROW(EncodeWithKey(table_, "", text), Exception);
  EXPECT_THROW(DecodeWithKey(table_, "", text), Exception);
  TCipherTable unbuilt;
  EXPECT_THROW(EncodeWithKey(unbuilt, "k", text), Exception);
  // Each refusal throws before any byte is changed, so the text survives all three calls.
  EXPECT_EQ(text, "abc");
}
