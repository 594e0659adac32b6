#include <gtest/gtest.h>

#include "gallery/run/picture_sizes.h"
#include "gallery/run/quality_loop.h"

namespace {

struct ShrinkCase {
  int height, width, max_height, max_width;
  int steps, new_height, new_width;
};

TEST(ShrinkToLimits, StepsAndSizes) {
  const ShrinkCase cases[] = {
      {1000, 800, 400, 600, 60, 400, 320},   // steps 10 and 8
      {400, 600, 400, 600, 0, 400, 600},     // exactly at the limits: untouched
      {401, 600, 400, 600, 1, 397, 594},     // one step is always taken
      {40, 2000, 400, 600, 70, 40, 600},     // the fitting side keeps its step of 0
      {40, 30, 10, 600, 30, 10, 30},         // a step of 0 that must shrink becomes 1
      {3, 3, 1, 1, 1, 2, 2},                 // no step takes a side below 2
      {150, 3000, 1, 1, 74, 2, 780},         // steps 2 and 30: stops before height 0
  };
  for (const ShrinkCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.height << " x " << c.width);
    const TShrinkResult r = ShrinkToLimits({c.width, c.height}, c.max_height, c.max_width);
    EXPECT_EQ(r.steps, c.steps);
    EXPECT_EQ(r.size.height, c.new_height);
    EXPECT_EQ(r.size.width, c.new_width);
  }
  const TPictureSize sampled = SampledBitmapSize({320, 400});
  EXPECT_EQ(sampled.width, 319);
  EXPECT_EQ(sampled.height, 399);
}

struct ThumbCase {
  int width, height, percent;
  int thumb_width, thumb_height;
};

TEST(ThumbnailSize, RelativeRoundsThroughSixByteReals) {
  const ThumbCase cases[] = {
      {640, 480, 20, 128, 96},
      {250, 100, 1, 2, 2},      // 2.5 rounds to even 2; sides are at least 2
      {350, 100, 1, 4, 2},      // 3.5 rounds to 4
      {1, 1, 20, 2, 2},
      {4000, 3000, 15, 600, 450},
      {333, 777, 50, 167, 390},  // 3.33 held in 6 bytes is a hair above: 166.50000000009
  };
  for (const ThumbCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.percent);
    const TPictureSize t = RelativeThumbnailSize({c.width, c.height}, c.percent);
    EXPECT_EQ(t.width, c.thumb_width);
    EXPECT_EQ(t.height, c.thumb_height);
  }
  const TPictureSize bitmap = SampledBitmapSize(RelativeThumbnailSize({640, 480}, 20));
  EXPECT_EQ(bitmap.width, 127);
  EXPECT_EQ(bitmap.height, 95);
  const TPictureSize fixed = FixedThumbnailSize(1, 100);
  EXPECT_EQ(fixed.height, 2);
  EXPECT_EQ(fixed.width, 100);
}

TEST(ThumbnailSamplePositions, FirstSampleOneStepInAndClampedAtTheEdge) {
  EXPECT_EQ(ThumbnailSamplePositions(10, 10, 9), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(ThumbnailSamplePositions(5, 2, 1), (std::vector<int>{2}));  // 2.5 -> 2
  EXPECT_EQ(ThumbnailSamplePositions(7, 2, 1), (std::vector<int>{4}));  // 3.5 -> 4
  EXPECT_EQ(ThumbnailSamplePositions(2, 10, 9), (std::vector<int>{0, 0, 1, 1, 1, 1, 1, 1, 1}));
  const std::vector<int> columns = ThumbnailSamplePositions(640, 128, 127);
  ASSERT_EQ(columns.size(), 127u);
  for (size_t x = 0; x < columns.size(); ++x) EXPECT_EQ(columns[x], 5 * static_cast<int>(x + 1));
}

// A picture whose encodings shrink by a fixed amount per quality step.
class FakePicture : public TQualityTarget {
 public:
  explicit FakePicture(int64_t bytes_at_100) : bytes_at_100_(bytes_at_100) {}
  int64_t EncodedSize(int quality) override {
    qualities.push_back(quality);
    return bytes_at_100_ - 1000 * (100 - quality);
  }
  std::vector<int> qualities;

 private:
  int64_t bytes_at_100_;
};

TEST(CompressToFit, StepsDownByFiveAndStopsAtTen) {
  struct Case {
    int64_t bytes_at_100, max_bytes;
    int quality, encodes;
  } cases[] = {
      {150000, 150000, 100, 1},   // fits at once
      {200000, 150000, 50, 11},   // 100, 95, ..., 50
      {900000, 150000, 10, 19},   // never fits: 100 down to 10
  };
  for (const Case& c : cases) {
    FakePicture picture(c.bytes_at_100);
    std::vector<int> announced;
    const TQualityResult r =
        CompressToFit(picture, c.max_bytes, [&](int q) { announced.push_back(q); });
    EXPECT_EQ(r.quality, c.quality);
    EXPECT_EQ(r.encodes, c.encodes);
    EXPECT_EQ(announced, picture.qualities);
    EXPECT_EQ(picture.qualities.back(), c.quality);
  }
}

}  // namespace
