/*
 * Checks the URL and HTTP helpers against fixed tables of input and expected output. Split seeds
 * the path with a base before calling SplitUrl, so one table covers absolute addresses and
 * relative paths resolved against that base. Parts holds the six pieces in the order the table's
 * brace lists fill them, and it compares and prints field by field, so a failing row shows every
 * piece. The other tests cover the path and extension helpers, Base64 padding, and HTTP dates
 * built through TmToDateTime.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "http/http_encoding.h"
#include "http/url.h"
#include "platform/core/date_time.h"

namespace {

// Aggregate order matters: each case in the tables below fills proto, user, pass, host, port, path
// in this order by position.
struct Parts {
  std::string proto, user, pass, host, port, path;
  // Defaulted equality compares all six strings, so EXPECT_EQ can compare whole results.
  bool operator==(const Parts&) const = default;
};

// Lets gtest print both sides of a failed comparison as named fields instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Parts& p) {
  return out << "proto=" << p.proto << " user=" << p.user << " pass=" << p.pass << " host=" << p.host
             << " port=" << p.port << " path=" << p.path;
}

Parts Split(const std::string& url, const std::string& base = "") {
  Parts p;
  // SplitUrl treats path as both input and output: it reads the base from it and writes the
  // resolved path back. For example, "./b.html" against "/a/c.html" comes back as "/a/b.html". An
  // empty URL clears the base, giving an all-empty result.
  p.path = base;
  SplitUrl(url, p.path, p.proto, p.user, p.pass, p.host, p.port);
  return p;
}

TEST(SplitUrl, Addresses) {
  const struct {
    std::string url;
    std::string base;
    Parts want;
  } cases[] = {
      {"http://U:P@H:8080/dir/page.html?x=1", "", {"http", "U", "P", "H", "8080", "/dir/page.html?x=1"}},
      {"http://www.gallery.example", "", {"http", "", "", "www.gallery.example", "", ""}},
      {"http://host?x=1", "", {"http", "", "", "host", "", "?x=1"}},
      {"http://user@host/a", "", {"http", "user", "", "host", "", "/a"}},
      {"http://user:pw@host", "", {"http", "user", "pw", "host", "", ""}},
      {"http://user:p:w@host:81/", "", {"http", "user", "p:w", "host", "81", "/"}},
      // An IPv6 address in brackets keeps its colons.
      {"http://[::1]/x", "", {"http", "", "", "[::1]", "", "/x"}},
      {"http://[::1]:8080/x", "", {"http", "", "", "[::1]", "8080", "/x"}},
      {"http://u:p@[fe80::1]", "", {"http", "u", "p", "[fe80::1]", "", ""}},
      {"ftp://files.example/pub", "", {"ftp", "", "", "files.example", "", "/pub"}},
      {"HTTP://Host.Example/x", "", {"http", "", "", "Host.Example", "", "/x"}},
      {"www.example:8000/start", "", {"", "", "", "www.example", "8000", "/start"}},
      {"proxy.example", "", {"", "", "", "proxy.example", "", ""}},
      {"/only/a/path?q", "", {"http", "", "", "", "", "/only/a/path?q"}},
      {"//other.example/x", "", {"http", "", "", "other.example", "", "/x"}},
      {"mailto:someone@mail.example", "", {"mailto", "someone", "", "mail.example", "", ""}},
      {"http:/x", "", {"http", "", "", "", "", "/x"}},
      {"a b://x/y", "", {"http", "", "", "a b", "", "//x/y"}},
      {"", "/base", {}},
      {"./b.html", "/a/c.html", {"", "", "", "", "", "/a/b.html"}},
      {"./b.html", "nobase", {"", "", "", "", "", "/b.html"}},
      {"../x", "/a/b/c.html", {"", "", "", "", "", "/a/x"}},
      {"../../d.html", "/a/b/c.html", {"", "", "", "", "", "/d.html"}},
      {"../../../../e", "/a/b/c.html", {"", "", "", "", "", "/e"}},
  };
  // The message names both inputs, since many rows share a URL and differ only in base.
  for (const auto& c : cases) EXPECT_EQ(Split(c.url, c.base), c.want) << c.url << " against " << c.base;
}

// In a Latin-1 locale the C library counts "\xE4" as a letter; a protocol
// name is made of ASCII letters whatever the locale.
TEST(SplitUrl, ProtocolNamesAreAsciiInEveryLocale) {
  // Copied into a std::string because the pointer setlocale returns may be overwritten by the next
  // setlocale call.
  const std::string saved = std::setlocale(LC_CTYPE, nullptr);
  // The skip happens before anything changes, so no locale needs restoring on that path.
  if (!std::setlocale(LC_CTYPE, "de_DE.ISO-8859-1")) GTEST_SKIP() << "locale de_DE.ISO-8859-1 not installed";
  const Parts latin = Split("\xE4x://host/y");
  const Parts ascii = Split("h2+x://host/y");
  // Restored right after the two calls and before the checks, so the tests that follow run in the
  // saved locale.
  std::setlocale(LC_CTYPE, saved.c_str());
  EXPECT_EQ(latin, (Parts{"http", "", "", "\xE4x", "", "//host/y"}));
  // Digits and '+' are accepted after a leading letter, so "h2+x" stays a protocol.
  EXPECT_EQ(ascii, (Parts{"h2+x", "", "", "host", "", "/y"}));
}

TEST(UrlHelpers, PathDirectoryLastPosOfAndChangeDocExt) {
  EXPECT_EQ(PathDirectory("/a/b/c.html"), "/a/b/");
  // Slashes after '?' do not count, so the directory ends at the last slash before the query.
  EXPECT_EQ(PathDirectory("/a/b?x=/y/z"), "/a/");
  EXPECT_EQ(PathDirectory("http://host"), "http://");
  EXPECT_EQ(PathDirectory("plain"), "");

  // Positions are 1-based, with 0 for not found: the last '/' in "/a/b" is at index 2, so the
  // result is 3. In the same way, the last "ab" in "abcab" starts at index 3, so the result is 4.
  EXPECT_EQ(LastPosOf('/', "/a/b"), 3u);
  EXPECT_EQ(LastPosOf('x', "/a/b"), 0u);
  EXPECT_EQ(LastPosOf("ab", "abcab"), 4u);
  EXPECT_EQ(LastPosOf("zz", "abcab"), 0u);

  const struct {
    std::string name, ext, want;
  } names[] = {{"index", "htm", "index.htm"}, {"a.exe", "htm", "a.htm"}, {"a.b.c", "txt", "a.b.txt"}, {"x.", "htm", "x.htm"}};
  // Only the part after the last dot is replaced; a name without a dot gets one added. "x." keeps
  // its dot and gets "htm".
  for (const auto& n : names) {
    std::string name = n.name;
    ChangeDocExt(name, n.ext);
    EXPECT_EQ(name, n.want);
  }
}

TEST(HttpEncodings, Base64) {
  const struct {
    // The inputs of length 1, 2 and 3 show the padding rule: two '=', one '=', then none. The byte
    // case is built with an explicit length so its trailing NUL is encoded.
    std::string in, out;
  } cases[] = {{"", ""},
               {"a", "YQ=="},
               {"ab", "YWI="},
               {"abc", "YWJj"},
               {"user:pass", "dXNlcjpwYXNz"},
               {std::string("\xff\xfe\x00", 3), "//4A"},
               {"Aladdin:open sesame", "QWxhZGRpbjpvcGVuIHNlc2FtZQ=="}};
  for (const auto& c : cases) EXPECT_EQ(Base64Encode(c.in), c.out) << c.in;
}

TEST(HttpEncodings, DatesWithWeekdays) {
  const auto at = [](int y, int mo, int d, int h, int mi, int s) {
    // The value-initialised tm leaves tm_wday at 0, so the weekday in each expected string has to
    // be computed by HttpDate, not copied from the tm.
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    return TmToDateTime(t);
  };
  EXPECT_EQ(HttpDate(at(2026, 12, 7, 21, 48, 5)), "Mon, 07 Dec 2026 21:48:05");
  EXPECT_EQ(HttpDate(at(1899, 12, 30, 0, 0, 0)), "Sat, 30 Dec 1899 00:00:00");
  EXPECT_EQ(HttpDate(at(2000, 2, 29, 23, 59, 59)), "Tue, 29 Feb 2000 23:59:59");
  EXPECT_EQ(HttpDate(at(1994, 11, 6, 8, 49, 37)), "Sun, 06 Nov 1994 08:49:37");
  // A time on the day before the previous row's date must still give the right weekday, so dates
  // on both sides of it are checked.
  EXPECT_EQ(HttpDate(at(1899, 12, 29, 6, 0, 0)), "Fri, 29 Dec 1899 06:00:00");
}

}  // namespace
