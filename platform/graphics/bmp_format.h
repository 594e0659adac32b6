#pragma once

#include "platform/core/streams.h"

class TBitmap;

// BMP files. Reading takes 1, 4, 8, 16, 24 and 32 bits per pixel (16 bits
// become 24), RLE4/RLE8 and bit-field masks, bottom-up and top-down rows,
// and raises EInvalidGraphic for anything truncated or inconsistent before
// the bitmap is touched. Writing gives a plain bottom-up file of the
// bitmap's own depth (pfDevice as 24 bits).
void ReadBmp(TStream& stream, TBitmap& bitmap);
void WriteBmp(TStream& stream, const TBitmap& bitmap);
