/*
 * Converts between TDateTime and std::tm in local time. Dates go through day counts since 1 Jan
 * 1970 (DaysFromCivil and CivilFromDays), shifted by kUnixEpochOffset. DateTimeToTm splits a value
 * into whole days and a millisecond time of day, TmToDateTime joins them again, and Now adds the
 * clock's milliseconds to the local tm's value.
 */
#include "platform/core/date_time.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr int64_t kMillisecondsPerDay = 86400000;
// Days from 1 Jan 1970 back to 30 Dec 1899.
constexpr int64_t kUnixEpochOffset = 25569;

// Days since 1 Jan 1970 of a proleptic Gregorian date (Howard Hinnant's method).
int64_t DaysFromCivil(int64_t year, int month, int day) {
  // January and February count as months 11 and 12 of the year before, which puts the leap day at
  // the end of the counted year.
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t year_of_era = year - era * 400;
  const int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

void CivilFromDays(int64_t days, int64_t& year, int& month, int& day) {
  days += 719468;
  // Subtracting 146096 makes the division round toward minus infinity, so days before 1 Mar of
  // year 0 fall into the right era.
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t day_of_era = days - era * 146097;
  const int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const int64_t mp = (5 * day_of_year + 2) / 153;
  day = static_cast<int>(day_of_year - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = year_of_era + era * 400 + (month <= 2);
}

}  // namespace

TDateTime Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  // Whole seconds come from the local tm; only the milliseconds of tv_nsec are added, and finer
  // parts are dropped.
  return TmToDateTime(local) + (now.tv_nsec / 1000000) / static_cast<double>(kMillisecondsPerDay);
}

std::tm DateTimeToTm(TDateTime value) {
  const double whole = std::trunc(value);
  // The fraction is taken as an absolute value because the time counts forward from midnight even
  // for negative values: -1.25 gives whole -1 and 0.25, which is 21600000 ms, 06:00.
  int64_t milliseconds = std::llround(std::fabs(value - whole) * kMillisecondsPerDay);
  int64_t days = static_cast<int64_t>(whole);
  if (milliseconds >= kMillisecondsPerDay) {  // rounded up to the next midnight
    milliseconds -= kMillisecondsPerDay;
    days += value < 0 ? -1 : 1;
  }
  int64_t year = 0;
  int month = 0, day = 0;
  CivilFromDays(days - kUnixEpochOffset, year, month, day);
  std::tm when{};
  when.tm_year = static_cast<int>(year - 1900);
  when.tm_mon = month - 1;
  when.tm_mday = day;
  const int64_t seconds = milliseconds / 1000;
  when.tm_hour = static_cast<int>(seconds / 3600);
  when.tm_min = static_cast<int>(seconds / 60 % 60);
  when.tm_sec = static_cast<int>(seconds % 60);
  // -1 marks daylight saving as unknown, so mktime works it out when given this tm.
  when.tm_isdst = -1;
  return when;
}

TDateTime TmToDateTime(const std::tm& when) {
  const int64_t days = DaysFromCivil(when.tm_year + 1900, when.tm_mon + 1, when.tm_mday) + kUnixEpochOffset;
  const double time = (when.tm_hour * 3600 + when.tm_min * 60 + when.tm_sec) / 86400.0;
  // Negative day counts subtract the time, mirroring DateTimeToTm: day -1 at 06:00 gives -1.25.
  return days >= 0 ? days + time : days - time;
}
