/*
 * Runs chosen bytes of each pixel through a 256-entry table. Each public function picks the byte
 * (blue 0, green 1, red 2, or all three) and a shift or contrast table. MapRows then checks both
 * bitmaps, rewrites the rows and marks the target changed.
 */
#include "pixtools/channel_adjust.h"

#include "pixtools/channel_tables.h"
#include "platform/core/exceptions.h"

namespace {

constexpr int kBlue = 0, kGreen = 1, kRed = 2, kAllBytes = -1;

// Both bitmaps go through this check because the same rows are read from the source and written to
// the target; asking for 10 rows of a 9-row bitmap raises before any byte changes.
void RequireRows(const TBitmap& bitmap, int rows, int width) {
  if (bitmap.BitsPerPixel() != 24) throw EInvalidGraphic("The picture must have 24 bits per pixel");
  if (rows > bitmap.Height() || width > bitmap.Width())
    throw EInvalidGraphic("The picture is smaller than the area to adjust");
}

// Maps byte `channel` of each pixel (or all three) through the table.
TBitmap& MapRows(TBitmap& target, const TBitmap& source, int rows, int width, int channel,
                 const TChannelTable& table) {
  RequireRows(target, rows, width);
  RequireRows(source, rows, width);
  // For one channel first equals last, so only that byte of each pixel is written and the other
  // two keep the target's own values.
  const int first = channel == kAllBytes ? 0 : channel;
  const int last = channel == kAllBytes ? 2 : channel;
  for (int r = 0; r < rows; ++r) {
    const uint8_t* from = source.ScanLine(r);
    uint8_t* to = target.ScanLine(r);
    for (size_t p = 0; p < static_cast<size_t>(width); ++p)
      for (int b = first; b <= last; ++b) to[p * 3 + b] = table[from[p * 3 + b]];
  }
  target.Changed();
  return target;
}

}  // namespace

TBitmap& AdjustBlue(TBitmap& target, const TBitmap& source, int rows, int width, int amount) {
  return MapRows(target, source, rows, width, kBlue, ShiftTable(amount));
}

TBitmap& AdjustGreen(TBitmap& target, const TBitmap& source, int rows, int width, int amount) {
  return MapRows(target, source, rows, width, kGreen, ShiftTable(amount));
}

TBitmap& AdjustRed(TBitmap& target, const TBitmap& source, int rows, int width, int amount) {
  return MapRows(target, source, rows, width, kRed, ShiftTable(amount));
}

TBitmap& AdjustBrightness(TBitmap& target, const TBitmap& source, int rows, int width, int amount) {
  return MapRows(target, source, rows, width, kAllBytes, ShiftTable(amount));
}

TBitmap& AdjustContrast(TBitmap& target, const TBitmap& source, uint8_t amount) {
  // Rows and width come from the target, so a source smaller than the target raises in
  // RequireRows.
  return MapRows(target, source, target.Height(), target.Width(), kAllBytes, ContrastTable(amount));
}
