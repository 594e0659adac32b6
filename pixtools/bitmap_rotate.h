#pragma once

#include <memory>

#include "platform/graphics/bitmap.h"

// A new bitmap (24 bits per pixel) holding `source` turned by 90 degrees:
// a W x H source gives an H x W result.
std::unique_ptr<TBitmap> RotateBitmapCW(const TBitmap& source);
std::unique_ptr<TBitmap> RotateBitmapCCW(const TBitmap& source);
