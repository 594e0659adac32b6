/*
 * Checks quarter turns on a 3 by 2 bitmap with known pixels. It also checks that a turn and its
 * reverse, or four clockwise turns, give back the source in three pixel formats.
 */
#include <gtest/gtest.h>

#include "pixtools/bitmap_rotate.h"
#include "tests/pixtools/bitmap_fixtures.h"

TEST(RotateBitmap, TurnsAQuarterEachWay) {
  const auto source = CoordinateBitmap(3, 2);  // pixel (x, y) has red x, green y
  const auto cw = RotateBitmapCW(*source);
  const auto ccw = RotateBitmapCCW(*source);
  for (const auto* turned : {cw.get(), ccw.get()}) {
    EXPECT_EQ(turned->Width(), 2);
    EXPECT_EQ(turned->Height(), 3);
  }
  // Clockwise the bottom-left pixel comes to the top-left.
  EXPECT_EQ(cw->Pixel(0, 0), RGB(0, 1, 7));
  // Clockwise, target (x, y) comes from source (y, 1 - x) for this height of 2, so (1, 0) reads
  // source (0, 0).
  EXPECT_EQ(cw->Pixel(1, 0), RGB(0, 0, 7));
  EXPECT_EQ(cw->Pixel(0, 2), RGB(2, 1, 7));
  // Counter-clockwise the top-right pixel comes to the top-left.
  EXPECT_EQ(ccw->Pixel(0, 0), RGB(2, 0, 7));
  // Counter-clockwise, target (x, y) comes from source (2 - y, x) for this width of 3, so (1, 0)
  // reads source (2, 1).
  EXPECT_EQ(ccw->Pixel(1, 0), RGB(2, 1, 7));
  EXPECT_EQ(ccw->Pixel(0, 2), RGB(0, 0, 7));
}

TEST(RotateBitmap, TurningBackGivesTheStartingPixels) {
  for (TPixelFormat format : {pf24bit, pf32bit, pf8bit}) {
    const auto source = NoiseBitmap(7, 4, format, 42);
    const auto back = RotateBitmapCCW(*RotateBitmapCW(*source));
    const auto round = RotateBitmapCW(*RotateBitmapCW(*RotateBitmapCW(*RotateBitmapCW(*source))));
    for (const auto* result : {back.get(), round.get()}) {
      ASSERT_EQ(result->Width(), 7);
      ASSERT_EQ(result->Height(), 4);
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 7; ++x) EXPECT_EQ(result->Pixel(x, y), source->Pixel(x, y)) << format;
    }
  }
}
