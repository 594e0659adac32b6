/*
 * Builds the Date header text from the local broken-down time and its UTC offset, falling back to
 * UTC when local conversion fails.
 */
#include "smtp/smtp_date.h"

#include <cstdio>
#include <cstdlib>

std::string SmtpDateText(std::time_t when) {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm local{};
  long offset_minutes = 0;
  // When localtime_r fails, gmtime_r fills the fields and the offset stays 0 with sign '-', so the
  // zone reads "-0000"; a zone that is really UTC gets '+' and "+0000".
  char sign = '-';  // an unknown zone is written "-0000"
  if (localtime_r(&when, &local)) {
    offset_minutes = local.tm_gmtoff / 60;
    sign = offset_minutes >= 0 ? '+' : '-';
  } else {
    gmtime_r(&when, &local);
  }
  // tm_gmtoff is seconds east of UTC; for -19800 seconds the offset is -330 minutes, written
  // "-0530".
  const long zone = std::labs(offset_minutes);
  char text[64];
  std::snprintf(text, sizeof text, "%s, %d %s %04d %02d:%02d:%02d %c%02ld%02ld", kDays[local.tm_wday % 7],
                local.tm_mday, kMonths[local.tm_mon % 12], local.tm_year + 1900, local.tm_hour, local.tm_min,
                local.tm_sec, sign, zone / 60, zone % 60);
  return text;
}
