/*
 * Tests the conversion between a day-count double and std::tm: whole days count from 1899-12-30
 * and the fraction is the time of day. Each case is checked in both directions, and Now is
 * compared with the local clock.
 */
#include <gtest/gtest.h>

#include "platform/core/date_time.h"

namespace {

struct DateCase {
  double value;
  int year, month, day, hour, minute, second;
};

TEST(CoreDateTime, ConvertsBothWays) {
  const DateCase cases[] = {
      {0, 1899, 12, 30, 0, 0, 0},          {1, 1899, 12, 31, 0, 0, 0},
      {2.75, 1900, 1, 1, 18, 0, 0},        {25569, 1970, 1, 1, 0, 0, 0},
      {46368.5, 2026, 12, 12, 12, 0, 0},   {36586 + 1.0 / 86400, 2000, 3, 1, 0, 0, 1},
      {-1.25, 1899, 12, 29, 6, 0, 0},
  };
  for (const DateCase& c : cases) {
    std::tm when = DateTimeToTm(c.value);
    EXPECT_EQ(when.tm_year + 1900, c.year) << c.value;
    EXPECT_EQ(when.tm_mon + 1, c.month) << c.value;
    EXPECT_EQ(when.tm_mday, c.day) << c.value;
    EXPECT_EQ(when.tm_hour, c.hour) << c.value;
    EXPECT_EQ(when.tm_min, c.minute) << c.value;
    EXPECT_EQ(when.tm_sec, c.second) << c.value;
    EXPECT_NEAR(TmToDateTime(when), c.value, 1e-6) << c.value;
  }
}

TEST(CoreDateTime, NowIsTheLocalClock) {
  std::time_t before = std::time(nullptr);
  std::tm expected{};
  localtime_r(&before, &expected);
  std::tm now = DateTimeToTm(Now());
  // The tolerance is two seconds expressed as a fraction of a day, so the clock may tick between
  // the two reads.
  EXPECT_NEAR(TmToDateTime(now), TmToDateTime(expected), 2.0 / 86400);
}

}  // namespace
