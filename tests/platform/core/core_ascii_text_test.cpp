#include <clocale>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/ascii_text.h"

TEST(AsciiText, LowersAsciiLettersOnly) {
  EXPECT_EQ(AsciiLower("HTTP://Example.COM/A-Z_[@]"), "http://example.com/a-z_[@]");
  // Bytes of UTF-8 and Windows-1252 letters stay as they are.
  EXPECT_EQ(AsciiLower("\xC3\x84" "\xC4" "\xDC"), "\xC3\x84" "\xC4" "\xDC");
}

// In a Turkish single-byte locale the C library lowers "I" to a dotless i
// (0xFD), so "GIF" would not match "gif"; protocol words must not change.
TEST(AsciiText, LowersTheSameInEveryLocale) {
  const std::string saved = std::setlocale(LC_CTYPE, nullptr);
  if (!std::setlocale(LC_CTYPE, "tr_TR.ISO-8859-9")) GTEST_SKIP() << "locale tr_TR.ISO-8859-9 not installed (locales-all)";
  const std::string lowered = AsciiLower("GIF");
  const char letter = AsciiLower('I');
  std::setlocale(LC_CTYPE, saved.c_str());
  EXPECT_EQ(lowered, "gif");
  EXPECT_EQ(letter, 'i');
}

TEST(AsciiText, TrimStripsBlanksAndControlCharactersAtBothEnds) {
  const struct {
    std::string text, trimmed;
  } cases[] = {
      {"", ""},
      {" \t\r\n", ""},
      {"  a b  ", "a b"},
      {std::string("\0\x01x\x1F ", 5), "x"},
      {"\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0"},  // no-break spaces are text
      {"x", "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(Trim(c.text), c.trimmed) << c.text;
}
