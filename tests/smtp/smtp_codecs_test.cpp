/*
 * Tests the helpers behind the SMTP client that need no server: HMAC-MD5 and the CRAM-MD5 answer,
 * envelope and header text, line splitting and checks, quoted-printable, Base64 attachment lines,
 * the Date header and dot-stuffing. Most tests push table cases through one function and compare
 * its output. The attachment test writes files into a temporary directory, and the Date fixture
 * changes TZ and restores it in TearDown.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>

#include "smtp/attachment_reader.h"
#include "codecs/base64.h"
#include "smtp/cram_md5.h"
#include "smtp/quoted_printable.h"
#include "smtp/smtp_date.h"
#include "smtp/smtp_text.h"
#include "smtp/smtp_types.h"
#include "platform/core/files.h"
#include "tests/support/temp_dir.h"

TEST(CramMd5, MatchesThePublishedVectors) {
  // HMAC-MD5 vectors of RFC 2104, the long-key case of RFC 2202, and the
  // CRAM-MD5 exchange of RFC 2195.
  EXPECT_EQ(HmacMd5Hex(std::string(16, '\x0b'), "Hi There"), "9294727a3638bb1c13f48ef8158bfc9d");
  EXPECT_EQ(HmacMd5Hex("Jefe", "what do ya want for nothing?"), "750c783e6ab0b503eaa86e310a5db738");
  EXPECT_EQ(HmacMd5Hex(std::string(16, '\xaa'), std::string(50, '\xdd')), "56be34521d144c88dbb8c733f0e8b3f6");
  EXPECT_EQ(HmacMd5Hex(std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First"),
            "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd");
  EXPECT_EQ(CramMd5Answer("tim", "tanstaaftanstaaf", "<1896.697170952@postoffice.reston.mci.net>"),
            "tim b913a602c7eda7a495b4e6e7334d3890");
}

TEST(SmtpText, EnvelopeAddressTakesOnlyTheAddress) {
  // Surrounding blanks are dropped, a display name gives way to the bracketed address, a quoted
  // name holding '>' does not end the address early, and empty text yields <>.
  const std::pair<std::string, std::string> cases[] = {
      {"a@b.example", "<a@b.example>"},
      {"  a@b.example ", "<a@b.example>"},
      {"Anna Bell <anna@b.example>", "<anna@b.example>"},
      {"<anna@b.example>", "<anna@b.example>"},
      {"\"x> y\" <anna@b.example>", "<anna@b.example>"},
      {"", "<>"},
  };
  for (const auto& [text, address] : cases) EXPECT_EQ(EnvelopeAddress(text), address) << text;
}

TEST(SmtpText, ToHeaderListsTheEnvelopeAddresses) {
  const std::pair<std::string, std::string> cases[] = {
      {"a@x.test;b@y.test", "a@x.test, b@y.test"},
      {" a@x.test ; Bea <b@y.test>;", "a@x.test, b@y.test"},
      {"; ;a@x.test", "a@x.test"},
      {"a@x.test", "a@x.test"},
      {" ; ", ""},
  };
  for (const auto& [field, header] : cases) {
    EXPECT_EQ(ToHeaderValue(field), header) << field;
    // Feeding the output back in must return it unchanged.
    EXPECT_EQ(ToHeaderValue(header), header) << "applied twice: " << field;
  }
}

TEST(SmtpText, HeaderValuesMustFitOneLine) {
  // 978 bytes is the longest value accepted and one more is refused; CR LF inside a value is
  // refused whatever its length.
  EXPECT_NO_THROW(CheckHeaderValue("HdrTo", std::string(978, 'a')));
  EXPECT_THROW(CheckHeaderValue("HdrTo", std::string(979, 'a')), SmtpException);
  EXPECT_THROW(CheckHeaderValue("HdrTo", "a@x.test\r\nBcc: c@x.test"), SmtpException);
  try {
    CheckHeaderValue("HdrSubject", std::string(2000, 's'));
  } catch (const SmtpException& e) {
    EXPECT_EQ(e.Message(), "HdrSubject is too long for a header line");
  }
}

TEST(SmtpText, SplitsAtEveryKindOfLineBreak) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(SplitLines("one"), Lines({"one"}));
  // Empty text still gives one empty line, and a trailing LF gives a trailing empty line.
  EXPECT_EQ(SplitLines(""), Lines({""}));
  EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), Lines({"a", "b", "c", "d"}));
  EXPECT_EQ(SplitLines("a\r\n\r\nb"), Lines({"a", "", "b"}));
  EXPECT_EQ(SplitLines("a\n"), Lines({"a", ""}));
}

TEST(SmtpText, RefusesLineBreaksAndNul) {
  EXPECT_NO_THROW(CheckSingleLine("Subject", "Hello world"));
  for (const std::string& bad : std::vector<std::string>{"a\rb", "a\nb", std::string("a\0b", 3), "\r\n"})
    EXPECT_THROW(CheckSingleLine("Subject", bad), SmtpException);
}

TEST(QuotedPrintable, OnlyWhatSevenBitCannotCarry) {
  // 998 bytes is the longest line that passes as seven-bit; 999 bytes, a byte above 127 or a NUL
  // each call for quoted-printable.
  EXPECT_FALSE(NeedsQuotedPrintable({"plain", std::string(998, 'x')}));
  EXPECT_TRUE(NeedsQuotedPrintable({std::string(999, 'x')}));
  EXPECT_TRUE(NeedsQuotedPrintable({"Gr\xfc\xdf" "e"}));
  EXPECT_TRUE(NeedsQuotedPrintable({std::string("a\0b", 3)}));
}

TEST(QuotedPrintable, EncodesWithSoftBreaksWithinSeventySix) {
  std::vector<std::string> out;
  AppendQuotedPrintable("Gr\xfc\xdf" "e a=b end ", out);
  // '=', bytes above 127 and the trailing blank become =XX in upper-case hex; the trailing blank
  // is encoded because trailing whitespace can be dropped in transport.
  EXPECT_EQ(out, std::vector<std::string>({"Gr=FC=DFe a=3Db end=20"}));

  out.clear();
  const std::string long_line = std::string(1500, 'a') + "\xe9";
  AppendQuotedPrintable(long_line, out);
  std::string joined;
  // Every line but the last ends in a soft break '='; removing those breaks and joining the lines
  // must give back the one-line encoding.
  for (size_t i = 0; i < out.size(); ++i) {
    EXPECT_LE(out[i].size(), 76u);
    if (i + 1 < out.size()) {
      ASSERT_EQ(out[i].back(), '=');
      joined += out[i].substr(0, out[i].size() - 1);
    } else {
      joined += out[i];
    }
  }
  EXPECT_EQ(joined, std::string(1500, 'a') + "=E9");
}

TEST(AttachmentReader, GivesSixtyCharacterLinesOfFortyFiveBytes) {
  testing_support::TempDir dir;
  const struct {
    size_t size;
    std::vector<size_t> line_lengths;
  } cases[] = {{0, {0}}, {1, {4}}, {45, {60}}, {46, {60, 4}}, {90, {60, 60}}, {100000, {}}};
  for (const auto& c : cases) {
    std::string bytes(c.size, '\0');
    // i * 31 + i / 7 varies the bytes, so dropped or reordered bytes would decode differently.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31 + i / 7);
    const std::string path = dir.File("f" + std::to_string(c.size));
    WriteFileBytes(path, bytes);
    TAttachmentReader reader(path);
    std::vector<size_t> lengths;
    std::string all;
    // NextLine runs before Exhausted is tested, which is why the empty file yields one zero-length
    // line.
    do {
      const std::string line = reader.NextLine();
      lengths.push_back(line.size());
      all += line;
    } while (!reader.Exhausted());
    if (!c.line_lengths.empty()) {
      EXPECT_EQ(lengths, c.line_lengths) << c.size;
    }
    for (size_t i = 0; i + 1 < lengths.size(); ++i) EXPECT_EQ(lengths[i], 60u);
    EXPECT_EQ(Base64Decode(all), bytes) << c.size;
  }
  EXPECT_THROW(TAttachmentReader(dir.File("missing")), EInOutError);
  EXPECT_THROW(TAttachmentReader::CheckReadable(dir.Path().string()), EInOutError);
}

class DateHeader : public ::testing::Test {
 protected:
  void SetUp() override {
    // TZ is saved here and restored or unset in TearDown, followed by tzset, so the zones TextIn
    // sets do not leak into later tests.
    const char* tz = std::getenv("TZ");
    had_tz_ = tz != nullptr;
    if (had_tz_) old_tz_ = tz;
  }
  void TearDown() override {
    if (had_tz_)
      setenv("TZ", old_tz_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  static std::string TextIn(const char* zone, std::time_t when) {
    setenv("TZ", zone, 1);
    tzset();
    return SmtpDateText(when);
  }

 private:
  bool had_tz_ = false;
  std::string old_tz_;
};

TEST_F(DateHeader, EnglishNamesAndTheZoneOfTheSystem) {
  // Monday 7 December 2026 20:49:00 UTC, and a summer day.
  const std::time_t winter = 1796676540;
  const std::time_t summer = 1782918000;  // Wednesday 1 July 2026 15:00:00 UTC
  const char* central = "CET-1CEST,M3.5.0,M10.5.0/3";
  const char* old_locale = std::setlocale(LC_TIME, nullptr);
  const std::string saved = old_locale ? old_locale : "C";
  // In a German LC_TIME locale, %a and %b would give German names.
  std::setlocale(LC_TIME, "de_DE.UTF-8");  // names stay English in any locale
  // Central Europe is one hour ahead in winter and two in summer under the POSIX rule. IST-5:30
  // moves the winter instant past midnight into the next day. Half-hour zones print as +0530 and
  // -0330.
  EXPECT_EQ(TextIn(central, winter), "Mon, 7 Dec 2026 21:49:00 +0100");
  EXPECT_EQ(TextIn(central, summer), "Wed, 1 Jul 2026 17:00:00 +0200");
  EXPECT_EQ(TextIn("UTC0", winter), "Mon, 7 Dec 2026 20:49:00 +0000");
  EXPECT_EQ(TextIn("EST5", winter), "Mon, 7 Dec 2026 15:49:00 -0500");
  EXPECT_EQ(TextIn("IST-5:30", winter), "Tue, 8 Dec 2026 02:19:00 +0530");
  EXPECT_EQ(TextIn("NST3:30", winter), "Mon, 7 Dec 2026 17:19:00 -0330");
  std::setlocale(LC_TIME, saved.c_str());
}

TEST(SmtpText, BodyLinesOnTheWireAreDotStuffedAndSplit) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},         {"text", "text"},         {".", ".."},
      {".x", "..x"},    {"a.b", "a.b"},           {"a\r\n.b", "a\r\n..b"},
      {"\n.", "\r\n.."}, {"a\rb\nc", "a\r\nb\r\nc"},
  };
  // A line starting with '.' gains another dot, including after each inner break, and a bare CR or
  // LF becomes CR LF.
  for (const auto& [line, wire] : cases) EXPECT_EQ(BodyWireText(line), wire) << line;
}

TEST(SmtpText, HeaderTextBeyondAsciiBecomesEncodedWords) {
  EXPECT_EQ(EncodedHeaderText("My gallery email"), "My gallery email");
  EXPECT_EQ(EncodedHeaderText("Grüße"), "=?UTF-8?B?R3LDvMOfZQ==?=");
  std::string many;
  // Each encoded word must stay within 75 characters, so 80 bytes force a split. An even decoded
  // length in the first word shows the split fell between characters.
  for (int i = 0; i < 40; ++i) many += "ü";  // 80 bytes: two words, no character split
  const std::string text = EncodedHeaderText(many);
  const size_t blank = text.find(' ');
  ASSERT_NE(blank, std::string::npos);
  const std::string first = text.substr(0, blank), second = text.substr(blank + 1);
  EXPECT_LE(first.size(), 75u);
  // substr(10, size - 12) strips the ten-character prefix =?UTF-8?B? and the two-character suffix
  // ?=.
  const auto decoded = [](const std::string& word) { return Base64Decode(word.substr(10, word.size() - 12)); };
  EXPECT_EQ(decoded(first) + decoded(second), many);
  EXPECT_EQ(decoded(first).size() % 2, 0u);
}
