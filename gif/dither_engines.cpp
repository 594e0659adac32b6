/*
 * Turns RGB pixels into palette indices one at a time, walking rows alternately left to right and
 * right to left. The base engine asks the lookup for the nearest entry and advances the column.
 * Each diffusion engine overrides DitherPixel: it adds error sent by earlier pixels through
 * DiffusePixel, then spreads the new error forward. Floyd-Steinberg keeps one next-line buffer
 * plus per-channel carries, the 5x3 engines write through row pointers with a fixed weight table,
 * and the others spread a weight list through TErrorRows. Callers step once per column with
 * DitherPixel or SkipPixel and call EndLine after each row, since every buffer is keyed on the
 * column and direction these update.
 */
#include "gif/dither_engines.h"

#include <algorithm>

TDitherEngine::TDitherEngine(int width, TColorLookup* lookup)
    : lookup_(lookup), width_(width) {}

int TDitherEngine::DitherPixel(int red, int green, int blue, int& out_red, int& out_green,
                               int& out_blue) {
  const int index = lookup_->NearestIndex(red, green, blue, out_red, out_green, out_blue);
  // column_ moves only after the lookup, so an override that needs the current column must read it
  // before calling this.
  column_ += direction_;
  return index;
}

void TDitherEngine::EndLine() {
  direction_ = -direction_;
  // Example: width 10, after a left-to-right row direction_ becomes -1 and column_ 9, so the next
  // row starts under the pixel where the last one ended.
  column_ = direction_ > 0 ? 0 : width_ - 1;
}

int TDitherEngine::DiffusePixel(int red, int green, int blue, const int32_t sums[3],
                                int divisor, int& out_red, int& out_green, int& out_blue,
                                int error[3]) {
  const int value[3] = {red, green, blue};
  int adjusted[3];
  // Example: value 250, sums 160, divisor 16: (160 + 8) / 16 = 10, so 260 clamps to 255.
  for (int c = 0; c < 3; ++c) {
    // Division truncates toward zero, so the rounding term biases only
    // positive sums; kept as is for identical output.
    adjusted[c] = std::clamp(value[c] + (sums[c] + divisor / 2) / divisor, 0, 255);
  }
  // Called qualified so that a derived DitherPixel, which itself calls DiffusePixel, is not
  // re-entered.
  const int index = TDitherEngine::DitherPixel(adjusted[0], adjusted[1], adjusted[2],
                                               out_red, out_green, out_blue);
  // The error is measured from the clamped value, so whatever the clamp removed is not passed on.
  error[0] = adjusted[0] - out_red;
  error[1] = adjusted[1] - out_green;
  error[2] = adjusted[2] - out_blue;
  return index;
}

int TDitherEngine::DiffuseRowPixel(TErrorRows& rows, int divisor,
                                   std::span<const TKernelWeight> kernel, int red, int green,
                                   int blue, int& out_red, int& out_green, int& out_blue) {
  // Read first because DiffusePixel's lookup step advances column_.
  const int column = column_;
  int32_t sums[3];
  rows.CurrentSums(column, sums);
  int error[3];
  const int index =
      DiffusePixel(red, green, blue, sums, divisor, out_red, out_green, out_blue, error);
  // The advance leaves direction_ unchanged, so the kernel is mirrored on right-to-left rows.
  rows.Spread(column, direction_, error, kernel);
  return index;
}

// Floyd-Steinberg: the share for the pixel ahead travels as a carried value;
// the next line's entry behind the current pixel is complete once the current
// pixel has added its 3/16.

TFloydSteinbergDitherer::TFloydSteinbergDitherer(int width, TColorLookup* lookup)
    : TDitherEngine(width, lookup) {
  // One spare entry at each end keeps position - direction_ in range at both edges, from 0 to
  // width + 1.
  for (auto& row : errors_) row.assign(width + 2, 0);
}

int TFloydSteinbergDitherer::DitherPixel(int red, int green, int blue, int& out_red,
                                         int& out_green, int& out_blue) {
  const int position = column_ + 1;
  int32_t sums[3];
  // carried_ holds 7 x the previous pixel's error in this row, and errors_ holds what the previous
  // line sent to this column.
  for (int c = 0; c < 3; ++c) sums[c] = carried_[c] + errors_[c][position];
  int error[3];
  const int index =
      DiffusePixel(red, green, blue, sums, 16, out_red, out_green, out_blue, error);
  for (int c = 0; c < 3; ++c) {
    const int32_t e = error[c];
    // The entry behind now has 1/16 from two pixels back, 5/16 from the previous pixel and this
    // 3/16, so it is final; it may be overwritten because that column was already read in this
    // row.
    errors_[c][position - direction_] = pending_[c] + 3 * e;
    // Example: an error of 16 leaves 112 carried, which adds (112 + 8) / 16 = 7 to the next pixel;
    // this column's own entry waits in pending_ for that pixel's 3 x error.
    pending_[c] = below_[c] + 5 * e;
    below_[c] = e;
    carried_[c] = 7 * e;
  }
  return index;
}

void TFloydSteinbergDitherer::EndLine() {
  // column_ has already moved past the last pixel, so stepping back one gives that pixel's entry;
  // it is written without the 3/16 that no further pixel supplies.
  const int last_position = column_ - direction_ + 1;
  for (int c = 0; c < 3; ++c) {
    errors_[c][last_position] = pending_[c];
    // The 7 x and 1 x shares aimed past the row end are dropped, and the new row starts with
    // nothing carried.
    carried_[c] = pending_[c] = below_[c] = 0;
  }
  TDitherEngine::EndLine();
}

TErrorRows::TErrorRows(int width, int rows, int margin) : margin_(margin) {
  // rows must exceed the largest dy and margin must cover the largest dx of the kernel in use:
  // Burkes uses 2 rows with margin 2, Steve Arche 4 rows with margin 3.
  for (auto& channel : rows_) channel.assign(rows, std::vector<int32_t>(width + 2 * margin, 0));
}

void TErrorRows::Spread(int column, int direction, const int error[3],
                        std::span<const TKernelWeight> kernel) {
  for (int c = 0; c < 3; ++c) {
    // A zero error would add nothing, so that channel's kernel walk is skipped.
    if (error[c] == 0) continue;
    for (const TKernelWeight& w : kernel) {
      *At(c, w.dy, column + w.dx * direction) += w.weight * error[c];
    }
  }
}

void TErrorRows::Rotate() {
  for (auto& channel : rows_) {
    // Moving the front row to the back shifts every row up by one, and the moved buffer is then
    // zeroed to collect new error.
    std::rotate(channel.begin(), channel.begin() + 1, channel.end());
    std::fill(channel.back().begin(), channel.back().end(), 0);
  }
}

T5by3Ditherer::T5by3Ditherer(int width, TColorLookup* lookup, int divisor)
    : TDitherEngine(width, lookup), divisor_(divisor), rows_(width, 3, 2) {}

int T5by3Ditherer::DitherPixel(int red, int green, int blue, int& out_red, int& out_green,
                               int& out_blue) {
  // Read first because DiffusePixel's lookup step advances column_.
  const int column = column_;
  int32_t sums[3];
  rows_.CurrentSums(column, sums);
  int error[3];
  const int index =
      DiffusePixel(red, green, blue, sums, divisor_, out_red, out_green, out_blue, error);
  for (int c = 0; c < 3; ++c) {
    if (error[c] != 0) {
      // Each pointer sits at this column of rows 0, 1 and 2; SpreadByWeights offsets up to two
      // columns either way, which the margin of 2 absorbs.
      SpreadError(rows_.At(c, 0, column), rows_.At(c, 1, column), error[c],
                  rows_.At(c, 2, column));
    }
  }
  return index;
}

void T5by3Ditherer::EndLine() {
  rows_.Rotate();
  TDitherEngine::EndLine();
}

void T5by3Ditherer::SpreadByWeights(int32_t* current, int32_t* next, int error,
                                    int32_t* after_next, const TKernelRows& weights) const {
  int32_t* const rows[3] = {current, next, after_next};
  for (int row = 0; row < 3; ++row) {
    for (int k = -2; k <= 2; ++k) {
      const int weight = weights[row][k + 2];
      // k + 2 maps the table's columns 0 to 4 onto two behind through two ahead, and multiplying
      // by direction_ mirrors them on right-to-left rows.
      if (weight != 0) rows[row][k * direction_] += weight * error;
    }
  }
}

void TStuckiDitherer::SpreadError(int32_t* current, int32_t* next, int error,
                                  int32_t* after_next) {
  // The weights sum to 42, the divisor this engine passes, so the whole error is spread.
  static constexpr TKernelRows kWeights = {{{0, 0, 0, 8, 4}, {2, 4, 8, 4, 2}, {1, 2, 4, 2, 1}}};
  SpreadByWeights(current, next, error, after_next, kWeights);
}

void TSierraDitherer::SpreadError(int32_t* current, int32_t* next, int error,
                                  int32_t* after_next) {
  // The weights sum to 32, matching this engine's divisor.
  static constexpr TKernelRows kWeights = {{{0, 0, 0, 5, 3}, {2, 4, 5, 4, 2}, {0, 2, 3, 2, 0}}};
  SpreadByWeights(current, next, error, after_next, kWeights);
}

void TJaJuNiDitherer::SpreadError(int32_t* current, int32_t* next, int error,
                                  int32_t* after_next) {
  // The weights sum to 48, matching this engine's divisor.
  static constexpr TKernelRows kWeights = {{{0, 0, 0, 7, 5}, {3, 5, 7, 5, 3}, {1, 3, 5, 3, 1}}};
  SpreadByWeights(current, next, error, after_next, kWeights);
}

TSteveArcheDitherer::TSteveArcheDitherer(int width, TColorLookup* lookup)
    : TDitherEngine(width, lookup), rows_(width, 4, 3) {}

int TSteveArcheDitherer::DitherPixel(int red, int green, int blue, int& out_red,
                                     int& out_green, int& out_blue) {
  // The weights sum to 200, the divisor passed below.
  static constexpr TKernelWeight kKernel[] = {
      {2, 0, 32},  {-3, 1, 12}, {-1, 1, 26}, {1, 1, 30},  {3, 1, 16},  {-2, 2, 12},
      {0, 2, 26},  {2, 2, 12},  {-3, 3, 5},  {-1, 3, 12}, {1, 3, 12},  {3, 3, 5}};
  return DiffuseRowPixel(rows_, 200, kKernel, red, green, blue, out_red, out_green, out_blue);
}

void TSteveArcheDitherer::EndLine() {
  rows_.Rotate();
  TDitherEngine::EndLine();
}

TBurkesDitherer::TBurkesDitherer(int width, TColorLookup* lookup)
    : TDitherEngine(width, lookup), rows_(width, 2, 2) {}

int TBurkesDitherer::DitherPixel(int red, int green, int blue, int& out_red, int& out_green,
                                 int& out_blue) {
  // The weights sum to 32, the divisor passed below.
  static constexpr TKernelWeight kKernel[] = {{1, 0, 8},  {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4},
                                              {0, 1, 8},  {1, 1, 4}, {2, 1, 2}};
  return DiffuseRowPixel(rows_, 32, kKernel, red, green, blue, out_red, out_green, out_blue);
}

void TBurkesDitherer::EndLine() {
  rows_.Rotate();
  TDitherEngine::EndLine();
}
