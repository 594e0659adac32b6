/*
 * Turns a 24-bit bitmap by a quarter turn. Rotate makes a target with width and height swapped,
 * walks each source pixel row by row through BgrRows, and copies its three bytes to the place the
 * lambda returns. The two public functions differ only in that lambda.
 */
#include "pixtools/bitmap_rotate.h"

#include <cstring>

#include "pixtools/bgr_rows.h"

namespace {

// Copies source pixel (x, y) to target pixel `place(x, y)`.
template <typename Place>
std::unique_ptr<TBitmap> Rotate(const TBitmap& source, Place place) {
  auto target = std::make_unique<TBitmap>();
  target->SetHeight(source.Width());
  target->SetWidth(source.Height());
  BgrRows source_rows(source);
  for (int y = 0; y < source.Height(); ++y) {
    const uint8_t* from = source_rows.Row(y);
    for (int x = 0; x < source.Width(); ++x) {
      const auto [tx, ty] = place(x, y);
      std::memcpy(target->ScanLine(ty) + static_cast<size_t>(tx) * 3, from + static_cast<size_t>(x) * 3, 3);
    }
  }
  target->Changed();
  return target;
}

}  // namespace

std::unique_ptr<TBitmap> RotateBitmapCW(const TBitmap& source) {
  const int last_row = source.Height() - 1;
  // Clockwise, source (x, y) goes to column last_row - y of row x; in a 3-row source the top row
  // (y 0) becomes column 2, the rightmost.
  return Rotate(source, [last_row](int x, int y) { return std::pair{last_row - y, x}; });
}

std::unique_ptr<TBitmap> RotateBitmapCCW(const TBitmap& source) {
  const int last_column = source.Width() - 1;
  return Rotate(source, [last_column](int x, int y) { return std::pair{y, last_column - x}; });
}
