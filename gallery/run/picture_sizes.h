#pragma once

#include <vector>

// The size arithmetic of picture preparation. Rounding is to the nearest
// integer with ties to even; the quotients named below are held as 6-byte
// reals, so the results match the gallery builder's files to the pixel.

struct TPictureSize {
  int width = 0;
  int height = 0;
};

struct TShrinkResult {
  TPictureSize size;  // after the steps
  int steps = 0;
};

// Shrinks both sides by 1 % of their starting size per step while either
// exceeds its limit. A side that must shrink steps at least 1 pixel, and no
// step takes a side below 2, so tiny pictures and limits still end.
TShrinkResult ShrinkToLimits(TPictureSize size, int max_height, int max_width);

// The thumbnail of `percent` % of a picture (width first, height from the
// picture's aspect ratio). Each side is at least 2.
TPictureSize RelativeThumbnailSize(TPictureSize picture, int percent);
// The fixed thumbnail size, each side at least 2.
TPictureSize FixedThumbnailSize(int height, int width);

// The bitmap a picture is resampled into for a nominal size: one pixel less
// each way (never less than 1).
TPictureSize SampledBitmapSize(TPictureSize nominal);

// Source positions of a nominal-size resample along one axis: target i of
// `count` takes source round(step * (i + 1)) by repeated addition of
// step = source_length / nominal, clamped to the last source pixel.
std::vector<int> ThumbnailSamplePositions(int source_length, int nominal, int count);
