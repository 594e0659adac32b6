/*
 * Checks the channel routines against Shift, a per-channel add clamped to 0..255. Inside the area
 * each routine takes its own channels from the source and shifts them, while the target keeps its
 * other channels. Outside the area the target keeps its pixels. Further tests cover the source as
 * its own target, contrast sized by the target, and the formats and areas that are refused.
 */
#include <gtest/gtest.h>

#include "pixtools/channel_adjust.h"
#include "platform/core/exceptions.h"
#include "tests/pixtools/bitmap_fixtures.h"

namespace {

using Adjust = TBitmap& (*)(TBitmap&, const TBitmap&, int, int, int);

TColor Shift(TColor c, int amount, bool red, bool green, bool blue) {
  // v + amount is an int, so the clamp sees results below 0 or above 255 before the cast back to a
  // byte.
  auto shift = [amount](uint8_t v) { return static_cast<uint8_t>(std::clamp(v + amount, 0, 255)); };
  return RGB(red ? shift(GetRValue(c)) : GetRValue(c), green ? shift(GetGValue(c)) : GetGValue(c),
             blue ? shift(GetBValue(c)) : GetBValue(c));
}

}  // namespace

TEST(AdjustChannels, EachRoutineChangesItsBytesInsideTheArea) {
  struct Case {
    Adjust routine;
    bool red, green, blue;
  } cases[] = {{AdjustRed, true, false, false},
               {AdjustGreen, false, true, false},
               {AdjustBlue, false, false, true},
               {AdjustBrightness, true, true, true}};
  for (const auto& c : cases) {
    for (int amount : {40, -40, 255, -255, 0}) {
      const auto source = NoiseBitmap(9, 6, pf24bit, 3);
      auto target = NoiseBitmap(9, 6, pf24bit, 4);
      // It uses the same seed as target, so it holds the target's starting pixels for the
      // comparison.
      const auto before = NoiseBitmap(9, 6, pf24bit, 4);
      EXPECT_EQ(&c.routine(*target, *source, 4, 5, amount), target.get());
      for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x) {
          // With the arguments 4 and 5, the area is the first 4 rows and the first 5 columns.
          const bool inside = y < 4 && x < 5;
          // Inside the area the routine's bytes come from the source, the others stay.
          const TColor s = source->Pixel(x, y), t = before->Pixel(x, y);
          const TColor mixed = RGB(c.red ? GetRValue(s) : GetRValue(t), c.green ? GetGValue(s) : GetGValue(t),
                                   c.blue ? GetBValue(s) : GetBValue(t));
          EXPECT_EQ(target->Pixel(x, y), inside ? Shift(mixed, amount, c.red, c.green, c.blue) : t)
              << x << "," << y << " amount " << amount;
        }
    }
  }
}

TEST(AdjustChannels, TargetMayBeTheSource) {
  auto bitmap = NoiseBitmap(8, 8, pf24bit, 5);
  const auto original = NoiseBitmap(8, 8, pf24bit, 5);
  // An amount of -255 drives every channel of every pixel to 0.
  AdjustBrightness(*bitmap, *bitmap, 8, 8, -255);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(bitmap->Pixel(x, y), clBlack);
  AdjustRed(*bitmap, *bitmap, 8, 8, 100);
  AdjustContrast(*bitmap, *bitmap, 50);  // 100 -> -28 x 1.5 + 128 = 86
  EXPECT_EQ(bitmap->Pixel(3, 3), RGB(86, 0, 0));
  AdjustContrast(*original, *original, 0);
  // Built again from seed 5 to give a reference the call above could not touch.
  const auto unchanged = NoiseBitmap(8, 8, pf24bit, 5);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(original->Pixel(x, y), unchanged->Pixel(x, y));
}

TEST(AdjustChannels, ContrastTakesTheTargetSize) {
  const auto source = NoiseBitmap(6, 6, pf24bit, 6);
  source->SetPixel(1, 1, RGB(200, 128, 0));
  auto target = NoiseBitmap(3, 2, pf24bit, 7);
  AdjustContrast(*target, *source, 50);
  // Pixel (1, 1) of the 6 by 6 source maps to the same place. Red gives (200 - 128) x 1.5 + 128 =
  // 236, green 128 stays, and blue 0 gives -64, clamped to 0.
  EXPECT_EQ(target->Pixel(1, 1), RGB(236, 128, 0));
  EXPECT_EQ(target->Width(), 3);
  // A source smaller than the target cannot be read.
  EXPECT_THROW(AdjustContrast(*source, *target, 50), EInvalidGraphic);
}

TEST(AdjustChannels, RefusesOtherFormatsAndAreasBeyondTheBitmap) {
  auto rgb = NoiseBitmap(4, 4, pf24bit, 8);
  const auto indexed = NoiseBitmap(4, 4, pf8bit, 8);
  const auto wide = NoiseBitmap(4, 4, pf32bit, 8);
  // Only 24-bit sources are accepted; 8-bit and 32-bit ones throw.
  EXPECT_THROW(AdjustRed(*rgb, *indexed, 4, 4, 10), EInvalidGraphic);
  EXPECT_THROW(AdjustRed(*rgb, *wide, 4, 4, 10), EInvalidGraphic);
  EXPECT_THROW(AdjustBlue(*rgb, *rgb, 5, 4, 10), EInvalidGraphic);
  EXPECT_THROW(AdjustGreen(*rgb, *rgb, 4, 5, 10), EInvalidGraphic);
}
