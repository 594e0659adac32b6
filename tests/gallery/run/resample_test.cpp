#include <gtest/gtest.h>

#include "gallery/run/resample.h"
#include "platform/core/convert.h"
#include "platform/core/real48.h"
#include "platform/graphics/bitmap.h"

namespace {

// A picture whose every pixel tells where it came from.
std::unique_ptr<TBitmap> Pattern(int width, int height, TPixelFormat format) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      bitmap->SetPixel(x, y, RGB(static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 3),
                                 static_cast<uint8_t>(x ^ y)));
  bitmap->SetPixelFormat(format);
  return bitmap;
}

// The rule as the gallery builder states it: column by column, one pixel
// read and one written per target pixel, Y starting again for each column.
std::unique_ptr<TBitmap> PerPixelRule(const TBitmap& source, int nominal_w, int nominal_h) {
  auto target = std::make_unique<TBitmap>();
  target->SetSize(std::max(nominal_w - 1, 1), std::max(nominal_h - 1, 1));
  const Real48 sx = static_cast<long double>(source.Width()) / nominal_w;
  const Real48 sy = static_cast<long double>(source.Height()) / nominal_h;
  Real48 X = sx;
  for (int x = 0; x < target->Width(); ++x, X += sx) {
    Real48 Y = sy;
    for (int y = 0; y < target->Height(); ++y, Y += sy) {
      const int sxp = static_cast<int>(std::min<int64_t>(RoundHalfEven(X), source.Width() - 1));
      const int syp = static_cast<int>(std::min<int64_t>(RoundHalfEven(Y), source.Height() - 1));
      target->SetPixel(x, y, source.Pixel(sxp, syp));
    }
  }
  return target;
}

TEST(ResamplePicture, MatchesThePerPixelRule) {
  const struct {
    int source_w, source_h, nominal_w, nominal_h;
    TPixelFormat format;
  } cases[] = {
      {640, 480, 128, 96, pf24bit},   // 20 % thumbnail: 127 x 95
      {320, 400, 320, 400, pf24bit},  // the shrink's own size: one step in
      {333, 777, 167, 390, pf24bit},  // fractional steps
      {37, 23, 100, 60, pf24bit},     // enlarged past the source edge
      {50, 40, 2, 2, pf24bit},        // smallest thumbnail: one pixel
      {64, 48, 13, 9, pf8bit},        // indexed source rows are widened
      {64, 48, 20, 15, pf32bit},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.source_w << "x" << c.source_h << " -> " << c.nominal_w
                                    << "x" << c.nominal_h);
    const auto source = Pattern(c.source_w, c.source_h, c.format);
    const auto fast = ResamplePicture(*source, {c.nominal_w, c.nominal_h});
    const auto slow = PerPixelRule(*source, c.nominal_w, c.nominal_h);
    ASSERT_EQ(fast->Width(), slow->Width());
    ASSERT_EQ(fast->Height(), slow->Height());
    EXPECT_EQ(fast->BitsPerPixel(), 24);
    int differences = 0;
    for (int y = 0; y < slow->Height(); ++y)
      for (int x = 0; x < slow->Width(); ++x) differences += fast->Pixel(x, y) != slow->Pixel(x, y);
    EXPECT_EQ(differences, 0);
  }
}

}  // namespace
