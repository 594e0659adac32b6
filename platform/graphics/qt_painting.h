#pragma once

#include <functional>

#include "platform/graphics/rect.h"

class QPainter;
class TBitmap;

// Runs `paint` with a QPainter on the bitmap's own rows (24 and 32 bits);
// the indexed formats are painted through a 32-bit copy whose pixels
// within `area` are mapped back to the palette.
void PaintOnBitmap(TBitmap& bitmap, const TRect& area, const std::function<void(QPainter&)>& paint);
