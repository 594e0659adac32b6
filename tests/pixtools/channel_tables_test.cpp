#include <gtest/gtest.h>

#include "pixtools/channel_tables.h"

TEST(ChannelTables, ShiftClampsAtBothEnds) {
  const TChannelTable up = ShiftTable(255), down = ShiftTable(-255), none = ShiftTable(0);
  const TChannelTable plus10 = ShiftTable(10), minus10 = ShiftTable(-10);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(up[i], 255);
    EXPECT_EQ(down[i], 0);
    EXPECT_EQ(none[i], i);
    EXPECT_EQ(plus10[i], i + 10 > 255 ? 255 : i + 10);
    EXPECT_EQ(minus10[i], i < 10 ? 0 : i - 10);
  }
}

TEST(ChannelTables, ContrastStretchesAround128WithTiesToEven) {
  const TChannelTable identity = ContrastTable(0);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(identity[i], i);
  const TChannelTable half = ContrastTable(50);  // factor 1.5
  struct Case {
    int in, out;
  } cases[] = {{0, 0}, {42, 0}, {128, 128}, {200, 236}, {250, 255},
               {129, 130},   // 1.5 rounds up to 2
               {131, 132},   // 4.5 rounds down to 4
               {127, 126}};  // -1.5 rounds to -2
  for (const auto& c : cases) EXPECT_EQ(half[c.in], c.out) << c.in;
  // The factor is a 32-bit float: 1.3 is held as 1.29999995.., so 15 x f
  // stays below the tie 19.5 and rounds down.
  EXPECT_EQ(ContrastTable(30)[143], 147);
  const TChannelTable most = ContrastTable(255);  // factor 3.55
  EXPECT_EQ(most[130], 135);                      // 2 x 3.55 = 7.1
  EXPECT_EQ(most[100], 29);                       // -28 x 3.55 = -99.4
}
