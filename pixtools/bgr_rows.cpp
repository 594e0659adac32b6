/*
 * Hands out 24-bit rows in place and converts other formats into one buffer, which is filled again
 * only when a different row is asked for.
 */
#include "pixtools/bgr_rows.h"

BgrRows::BgrRows(const TBitmap& bitmap)
    : bitmap_(bitmap),
      direct_(bitmap.BitsPerPixel() == 24),
      readable_(direct_ ? static_cast<size_t>(bitmap.BytesPerRow()) : static_cast<size_t>(bitmap.Width()) * 3) {
  // A direct bitmap can be read over its whole stride, padding included; a converted row has
  // exactly 3 bytes per pixel.
  if (!direct_) buffer_.resize(readable_);
}

const uint8_t* BgrRows::Row(int y) {
  if (direct_) return bitmap_.ScanLine(y);
  if (y != buffered_row_) {
    bitmap_.ReadRowBGR(y, buffer_.data());
    buffered_row_ = y;
  }
  return buffer_.data();
}
