#pragma once

#include <cstdint>

#include "platform/graphics/bitmap.h"

// Rewrite the first `width` pixels of the first `rows` rows of the 24-bit
// `target` from the same pixels of the 24-bit `source` through a table that
// adds (amount > 0) or subtracts |amount| (-255..255), clamped to 0..255.
// AdjustBlue, AdjustGreen and AdjustRed change one byte of each pixel and
// leave the others of the target as they are; AdjustBrightness changes all
// three. Target and source may be the same bitmap. Returns the target.
// A bitmap that is not 24-bit or smaller than rows x width raises EInvalidGraphic.
TBitmap& AdjustBlue(TBitmap& target, const TBitmap& source, int rows, int width, int amount);
TBitmap& AdjustGreen(TBitmap& target, const TBitmap& source, int rows, int width, int amount);
TBitmap& AdjustRed(TBitmap& target, const TBitmap& source, int rows, int width, int amount);
TBitmap& AdjustBrightness(TBitmap& target, const TBitmap& source, int rows, int width, int amount);

// Stretches all three bytes of every target pixel away from 128 by
// amount x 0.01 + 1.0 (see ContrastTable); size taken from the target.
TBitmap& AdjustContrast(TBitmap& target, const TBitmap& source, uint8_t amount);
