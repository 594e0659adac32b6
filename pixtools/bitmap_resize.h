#pragma once

#include <memory>

#include "platform/graphics/bitmap.h"

// A new width x height bitmap (24 bits per pixel) sampled from `source` by
// nearest pixel, the first sample lying one whole step into the source (see
// SamplePositions). Raises EInvalidGraphic for an empty source or a target
// size below 1 x 1.
std::unique_ptr<TBitmap> ResizeBitmap(const TBitmap& source, int width, int height);
