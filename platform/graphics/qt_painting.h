#pragma once

#include <functional>

#include "platform/graphics/rect.h"

class QPainter;
class TBitmap;

// Runs `paint` with a QPainter on the bitmap's own rows (24 and 32 bits);
// the indexed formats are painted through a 32-bit copy whose pixels
// within `area` are mapped back to the palette.
void PaintOnBitmap(TBitmap& bitmap, const TRect& area, const std::function<void(QPainter&)>& paint);

class QImage;

// The picture as a 24-bit image of its own (indexed formats through their palette).
QImage ImageOfBitmap(const TBitmap& bitmap);
// Makes `bitmap` a 24-bit copy of the image.
void CopyImageToBitmap(const QImage& image, TBitmap& bitmap);
