#include "http/http_encoding.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

constexpr char kDays[] = "MonTueWedThuFriSatSun";
constexpr char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";

std::string TwoDigits(int value) {
  char text[3] = {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10), 0};
  return text;
}

}  // namespace

std::string HttpDate(TDateTime When) {
  const std::tm t = DateTimeToTm(When);
  // Day 0 (30 December 1899) was a Saturday.
  const auto whole_days = static_cast<int64_t>(std::trunc(When));
  const auto weekday = static_cast<int>(((whole_days - 2) % 7 + 7) % 7);
  char year[16];
  std::snprintf(year, sizeof year, "%04d", t.tm_year + 1900);
  return std::string(kDays + 3 * weekday, 3) + ", " + TwoDigits(t.tm_mday) + " " +
         std::string(kMonths + 3 * t.tm_mon, 3) + " " + year + " " + TwoDigits(t.tm_hour) + ":" +
         TwoDigits(t.tm_min) + ":" + TwoDigits(t.tm_sec);
}
