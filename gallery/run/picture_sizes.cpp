/*
 * Works out shrink, thumbnail and resample sizes, rounding half to even with the quotients kept as
 * Real48.
 */
#include "gallery/run/picture_sizes.h"

#include <algorithm>

#include "platform/core/convert.h"
#include "platform/core/real48.h"

namespace {

// One per cent of a side, as the step of the shrink loop.
int ShrinkStep(int side, int limit) {
  // Side 150 gives 1.5, rounded to 2; side 40 gives 0.4, rounded to 0, raised to 1 only when that
  // side is over its limit.
  const int step = static_cast<int>(RoundHalfEven(0.01L * side));
  return step == 0 && side > limit ? 1 : step;
}

bool StepTooFar(int side, int step) { return step > 0 && side - step < 2; }

}  // namespace

TShrinkResult ShrinkToLimits(TPictureSize size, int max_height, int max_width) {
  TShrinkResult result{size, 0};
  if (size.height <= max_height && size.width <= max_width) return result;
  const int step_h = ShrinkStep(size.height, max_height);
  const int step_w = ShrinkStep(size.width, max_width);
  TPictureSize& s = result.size;
  do {
    // Example: 800 high and 1000 wide against 400 x 600 steps 8 and 10 pixels; the width fits
    // after 40 steps and the height after 50, ending at 400 x 500.
    if (StepTooFar(s.height, step_h) || StepTooFar(s.width, step_w)) break;
    s.height -= step_h;
    s.width -= step_w;
    ++result.steps;
  } while (s.height > max_height || s.width > max_width);
  return result;
}

TPictureSize RelativeThumbnailSize(TPictureSize picture, int percent) {
  const Real48 hundredth = 0.01L * picture.width;
  const int width = static_cast<int>(RoundHalfEven(percent * static_cast<long double>(hundredth)));
  const Real48 aspect = static_cast<long double>(picture.width) / picture.height;
  // Example: 640 x 480 at 25 % gives a hundredth of 6.4, width 160, aspect 1.333... and height
  // 120.
  const int height = static_cast<int>(RoundHalfEven(width / static_cast<long double>(aspect)));
  return {std::max(width, 2), std::max(height, 2)};
}

TPictureSize FixedThumbnailSize(int height, int width) {
  return {std::max(width, 2), std::max(height, 2)};
}

TPictureSize SampledBitmapSize(TPictureSize nominal) {
  return {std::max(nominal.width - 1, 1), std::max(nominal.height - 1, 1)};
}

std::vector<int> ThumbnailSamplePositions(int source_length, int nominal, int count) {
  std::vector<int> positions(static_cast<size_t>(count));
  const Real48 step = static_cast<long double>(source_length) / nominal;
  // The first sample is one step in, not at 0: source 100 at nominal 50 gives the 49 positions 2,
  // 4, ... 98.
  Real48 position = step;
  for (int& p : positions) {
    p = static_cast<int>(std::min<int64_t>(RoundHalfEven(position), source_length - 1));
    position += step;
  }
  return positions;
}
