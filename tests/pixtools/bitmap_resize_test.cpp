/*
 * Checks ResizeBitmap against a slow reference that picks one source pixel per target pixel,
 * across pixel formats and for shrinking, growing and mixed sizes. It also pins the one-pixel
 * shift that a same-size resize shows and the sizes the resize refuses.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "pixtools/bitmap_resize.h"
#include "platform/core/convert.h"
#include "platform/core/exceptions.h"
#include "platform/core/real48.h"
#include "tests/pixtools/bitmap_fixtures.h"

namespace {

// The resize written the slow way: one colour read and one colour write per
// pixel, column by column, positions kept as 6-byte reals. Only the clamp of
// an index one past the edge is ours.
std::unique_ptr<TBitmap> ResizeOnePixelAtATime(const TBitmap& source, int w, int h) {
  auto target = std::make_unique<TBitmap>();
  target->SetWidth(w);
  target->SetHeight(h);
  const long double sw = source.Width(), sh = source.Height();
  const Real48 step_x = sw / w, step_y = sh / h;
  // Positions start one step in, not at 0, which is why a 10 to 10 resize reads source (1, 1) for
  // target (0, 0).
  Real48 pos_x = step_x;
  for (int x = 0; x < w; ++x) {
    Real48 pos_y = step_y;
    for (int y = 0; y < h; ++y) {
      // Half-even rounding is followed by a clamp to the last index. Shrinking 37 columns to 11
      // gives a step of 37/11 ≈ 3.364, so column 0 reads source 3 and column 1 reads round(6.727)
      // = 7.
      const int sx = static_cast<int>(std::min<int64_t>(RoundHalfEven(pos_x), source.Width() - 1));
      const int sy = static_cast<int>(std::min<int64_t>(RoundHalfEven(pos_y), source.Height() - 1));
      target->SetPixel(x, y, source.Pixel(sx, sy));
      // The position advances only while the next one stays below the source size, so the last
      // rows keep reading the same source row instead of passing the edge.
      if (sh > static_cast<long double>(pos_y) + static_cast<long double>(step_y)) pos_y += step_y;
    }
    if (sw > static_cast<long double>(pos_x) + static_cast<long double>(step_x)) pos_x += step_x;
  }
  return target;
}

void ExpectSamePixels(const TBitmap& a, const TBitmap& b) {
  ASSERT_EQ(a.Width(), b.Width());
  ASSERT_EQ(a.Height(), b.Height());
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) ASSERT_EQ(a.Pixel(x, y), b.Pixel(x, y)) << x << "," << y;
}

}  // namespace

TEST(ResizeBitmap, SameAsOnePixelAtATimeForEveryFormatAndSize) {
  struct Case {
    TPixelFormat format;
    int sw, sh, w, h;
  } cases[] = {
      {pf24bit, 37, 23, 11, 7},   {pf24bit, 37, 23, 80, 50}, {pf24bit, 100, 3, 3, 100},
      {pf24bit, 354, 20, 177, 9}, {pf32bit, 31, 17, 12, 40}, {pf8bit, 29, 19, 13, 8},
      {pf4bit, 9, 9, 20, 3},      {pf1bit, 33, 5, 7, 7},     {pfDevice, 5, 5, 1, 1},
  };
  // A new seed for each case gives each case different noise.
  uint32_t seed = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " -> " << c.w << "x" << c.h << " format " << c.format);
    const auto source = NoiseBitmap(c.sw, c.sh, c.format, seed++);
    const auto fast = ResizeBitmap(*source, c.w, c.h);
    // Whatever the source format, 1-, 4- and 8-bit included, the result has 24 bits per pixel.
    EXPECT_EQ(fast->BitsPerPixel(), 24);
    ExpectSamePixels(*fast, *ResizeOnePixelAtATime(*source, c.w, c.h));
  }
}

TEST(ResizeBitmap, SameSizeShiftsByOnePixelAndRepeatsTheLastColumnAndRow) {
  const auto source = CoordinateBitmap(10, 10);
  const auto result = ResizeBitmap(*source, 10, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      EXPECT_EQ(result->Pixel(x, y), RGB(static_cast<uint8_t>(std::min(x + 1, 9)), static_cast<uint8_t>(std::min(y + 1, 9)), 7))
          << x << "," << y;
}

TEST(ResizeBitmap, RefusesEmptySourceAndTargetsBelowOnePixel) {
  const auto source = CoordinateBitmap(4, 4);
  EXPECT_THROW(ResizeBitmap(*source, 0, 4), EInvalidGraphic);
  EXPECT_THROW(ResizeBitmap(*source, 4, -1), EInvalidGraphic);
  EXPECT_THROW(ResizeBitmap(TBitmap(), 4, 4), EInvalidGraphic);
}
