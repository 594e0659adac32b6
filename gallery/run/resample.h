#pragma once

#include <memory>

#include "gallery/run/picture_sizes.h"

class TBitmap;
class TTransparencyMask;

// Resamples `source` for the nominal size: the new 24-bit bitmap is one pixel
// smaller each way (SampledBitmapSize) and each of its pixels is the source
// pixel at the positions of ThumbnailSamplePositions - nearest sample, one step in, no
// smoothing. Positions are worked out once per axis and pixels are copied
// along row pointers.
std::unique_ptr<TBitmap> ResamplePicture(const TBitmap& source, TPictureSize nominal);
// The same for an 8-bit `source`, whose colour indices are sampled into an
// 8-bit bitmap with its colour table: a quarter of the memory, and the
// colours exactly as they were.
std::unique_ptr<TBitmap> ResampleIndices(const TBitmap& source, TPictureSize nominal);

// The mask of `source`'s transparent pixels for the same resample: each
// pixel takes the transparency of the same source position.
TTransparencyMask ResampleTransparency(const TTransparencyMask& source, TPictureSize nominal);
