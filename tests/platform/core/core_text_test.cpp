#include <gtest/gtest.h>

#include "platform/core/dates.h"
#include "platform/core/text_encoding.h"
#include "tests/support/sample_texts.h"

TEST(Win1252, ConvertsBothWays) {
  struct Case {
    const char* utf8;
    const char* win1252;
  } cases[] = {
      {"plain", "plain"},
      {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F", "\xE4\xF6\xFC\xDF"},  // äöüß
      {"\xE2\x82\xAC", "\x80"},                                  // euro sign
      {"\xE2\x80\x9Equote\xE2\x80\x9C", "\x84quote\x93"},
      {"\xC2\xA0", "\xA0"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(FitsWin1252(c.utf8));
    EXPECT_EQ(Utf8ToWin1252(c.utf8), c.win1252);
    EXPECT_EQ(Win1252ToUtf8(c.win1252), c.utf8);
  }
}

TEST(Win1252, UnmappableCharactersBecomeQuestionMarks) {
  const std::string text = "a\xE2\x86\x92" "b\xF0\x9F\x98\x80";  // a→b😀
  EXPECT_FALSE(FitsWin1252(text));
  EXPECT_EQ(Utf8ToWin1252(text), "a?b?");
}

// Pages declare iso-8859-1: only its bytes, references for everything else,
// also for what Windows-1252 would have put at 0x80..0x9F.
TEST(HtmlLatin1, WritesOnlyLatin1Bytes) {
  struct Case {
    const char* utf8;
    const char* html;
  } cases[] = {
      {"plain <b>&#160;</b>", "plain <b>&#160;</b>"},
      {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xC3\xBF", "\xE4\xF6\xFC\xDF\xFF"},  // äöüßÿ
      {"\xC2\xA0\xC2\xA9", "\xA0\xA9"},
      {"5 \xE2\x82\xAC", "5 &#8364;"},                                           // euro sign
      {"\xE2\x80\x9Equote\xE2\x80\x9C", "&#8222;quote&#8220;"},
      {"\xC5\x92\xC5\xA0\xC5\xB8\xE2\x84\xA2", "&#338;&#352;&#376;&#8482;"},  // ŒŠŸ™
      {"\xC2\x81", "&#129;"},                                                     // a C1 control
      {"a\xE2\x86\x92" "b\xF0\x9F\x98\x80", "a&#8594;b&#128512;"},
  };
  for (const auto& c : cases) {
    const std::string html = Utf8ToHtmlLatin1(c.utf8);
    EXPECT_EQ(html, c.html) << c.utf8;
    for (unsigned char b : html) EXPECT_FALSE(b >= 0x80 && b <= 0x9F) << c.utf8;
  }
}

TEST(Win1252, ProgramFilesLoseNothing) {
  const std::string umlaut = "Gr\xC3\xBC\xC3\x9F" "e";  // Grüße
  EXPECT_EQ(EncodeFileText(umlaut), "Gr\xFC\xDF" "e");
  EXPECT_EQ(DecodeFileText(EncodeFileText(umlaut)), umlaut);
  const std::string arrow = "a\xE2\x86\x92" "b";
  EXPECT_EQ(EncodeFileText(arrow), arrow);  // kept as UTF-8
  EXPECT_EQ(DecodeFileText(arrow), arrow);
  // A file of the Windows program, in Windows-1252, reads as such.
  EXPECT_EQ(DecodeFileText("Caf\xE9"), "Caf\xC3\xA9");
  // Overlong forms are not UTF-8.
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));
}

// Windows-1252 is written only where a reader cannot take it for UTF-8, so
// every text comes back as it went in.
TEST(Win1252, TheFileFormIsOneThatReadsBackIdentical) {
  const std::string& han = testing_support::kHan;
  const std::string umlauts = testing_support::Umlauts255();
  const struct {
    const char* what;
    std::string text, file;
  } cases[] = {
      {"ASCII", "Gallery 2026", "Gallery 2026"},
      {"Windows-1252 only", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC", "Gr\xFC\xDF" "e \x80"},
      {"Windows-1252 that reads as UTF-8", "\xC3\x83\xC2\xA9", "\xC3\x83\xC2\xA9"},  // "Ã©" stays UTF-8
      {"the same with an umlaut that breaks it", "\xC3\x83\xC2\xA9\xC3\xA4", "\xC3\xA9\xE4"},
      {"CJK", han + "\xE6\x96\x87", han + "\xE6\x96\x87"},
      {"long", std::string(300, 'x'), std::string(300, 'x')},
      {"255 umlauts and a CJK character", umlauts + han, umlauts + han},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(EncodeFileText(c.text), c.file);
    EXPECT_EQ(DecodeFileText(EncodeFileText(c.text)), c.text);
  }
}

// A field is cut to its width in characters first, and only then encoded.
TEST(Win1252, AFieldIsCutBeforeItsEncodingIsChosen) {
  const std::string& han = testing_support::kHan;
  const std::string umlauts = testing_support::Umlauts255(), snow = "\xE2\x98\x83";
  std::string looks_utf8;  // "Ã©" 128 times: its Windows-1252 form reads as UTF-8
  for (int i = 0; i < 128; ++i) looks_utf8 += "\xC3\x83\xC2\xA9";
  const struct {
    const char* what;
    std::string text;
    size_t width;
    std::string back;  // what the field reads back as
  } cases[] = {
      {"fits", "K\xC3\xB6ln", 255, "K\xC3\xB6ln"},
      {"long ASCII", std::string(300, 'x'), 255, std::string(255, 'x')},
      {"255 umlauts and a CJK character", umlauts + han, 255, umlauts},
      {"UTF-8 cut before a whole character", std::string(254, 'h') + snow, 255, std::string(254, 'h')},
      {"CJK", han + han + han, 5, han},
      // 255 characters end in "Ã", which no longer reads as UTF-8.
      {"Windows-1252 that reads as UTF-8", looks_utf8, 255, looks_utf8.substr(0, 127 * 4 + 2)},
      {"nothing fits", han, 2, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string field = EncodeFileTextCut(c.text, c.width);
    EXPECT_LE(field.size(), c.width);
    EXPECT_EQ(DecodeFileText(field), c.back);
  }
}

TEST(Dates, FileNamesGetHyphens) {
  EXPECT_EQ(DateForFileName("07.12.2026"), "07-12-2026");
  EXPECT_EQ(DateForFileName("12/07/2026"), "12-07-2026");
  EXPECT_EQ(DateForFileName("a\\b:c"), "a-b-c");
}

TEST(Dates, ShortDateFollowsTheLocale) {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 7;
  t.tm_hour = 12;
  std::time_t when = mktime(&t);
  std::string text = ShortDateString(when);
  EXPECT_NE(text.find("2026"), std::string::npos) << text;
  EXPECT_NE(text.find("07"), std::string::npos) << text;
  const char* lc = std::getenv("LC_ALL");
  if (lc && std::string(lc).rfind("de_DE", 0) == 0) {
    EXPECT_EQ(text, "07.12.2026");
  }
}
