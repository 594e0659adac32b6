#include <gtest/gtest.h>

#include <vector>

#include "pixtools/sample_positions.h"

namespace {

std::vector<int> EvenColumns(int from, int to, int repeat_last) {
  std::vector<int> columns;
  for (int c = from; c <= to; c += 2) columns.push_back(c);
  columns.push_back(repeat_last);
  return columns;
}

}  // namespace

TEST(SamplePositions, FirstSampleOneStepInAndStopsAtTheEdge) {
  struct Case {
    int source, target;
    std::vector<int> expected;
  } cases[] = {
      {10, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 9}},
      {354, 177, EvenColumns(2, 352, 352)},
      {5, 2, {2, 2}},  // 2.5 rounds to the even 2
      {7, 2, {4, 4}},  // 3.5 rounds to the even 4
      // Enlarging: 9.5 would round to 10, one past the last column.
      {10, 20, {0, 1, 2, 2, 2, 3, 4, 4, 4, 5, 6, 6, 6, 7, 8, 8, 8, 9, 9, 9}},
      {10, 1, {9}},
      {1, 3, {0, 0, 0}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SamplePositions(c.source, c.target), c.expected) << c.source << " -> " << c.target;
}

// Worked out with exact rational arithmetic, rounding each stored step and
// sum to a 40-bit significand: plain doubles or exact fractions differ here.
TEST(SamplePositions, StoredPositionsRoundTo40Bits) {
  // 33.33.. + 33.33.. + 33.33.. stores just below 100, so the position still
  // advances and the last sample reads the last column, not column 67.
  EXPECT_EQ(SamplePositions(100, 3), (std::vector<int>{33, 67, 99}));
  // The tenth position lands just below 53.5 (exactly 53.5 would round to 54).
  EXPECT_EQ(SamplePositions(107, 20)[9], 53);
  EXPECT_EQ(SamplePositions(107, 20).back(), 106);
  // The 25th position lands just above 42.5 (exactly 42.5 would round to 42).
  EXPECT_EQ(SamplePositions(102, 60)[24], 43);
}
