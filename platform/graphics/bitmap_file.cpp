/*
 * Routes TBitmap's stream methods to the BMP reader and writer, and draws the whole bitmap
 * stretched into a rectangle with its transparency settings.
 */
#include "platform/graphics/bitmap.h"
#include "platform/graphics/bmp_format.h"
#include "platform/graphics/canvas.h"

void TBitmap::LoadFromStream(TStream& stream) { ReadBmp(stream, *this); }

void TBitmap::SaveToStream(TStream& stream) { WriteBmp(stream, *this); }

void TBitmap::Draw(TCanvas& canvas, const TRect& rect) {
  StretchBitmap(canvas.Bitmap(), rect, *this, Rect(0, 0, width_, height_),
                {Transparent(), TransparentColor(), nullptr});
}
