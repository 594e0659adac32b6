#include "gif/dither_engines.h"

#include <algorithm>

TDitherEngine::TDitherEngine(int width, TColorLookup* lookup)
    : lookup_(lookup), width_(width) {}

int TDitherEngine::DitherPixel(int red, int green, int blue, int& out_red, int& out_green,
                               int& out_blue) {
  const int index = lookup_->NearestIndex(red, green, blue, out_red, out_green, out_blue);
  column_ += direction_;
  return index;
}

void TDitherEngine::EndLine() {
  direction_ = -direction_;
  column_ = direction_ > 0 ? 0 : width_ - 1;
}

int TDitherEngine::DiffusePixel(int red, int green, int blue, const int32_t sums[3],
                                int divisor, int& out_red, int& out_green, int& out_blue,
                                int error[3]) {
  const int value[3] = {red, green, blue};
  int adjusted[3];
  for (int c = 0; c < 3; ++c) {
    // Division truncates toward zero, so the rounding term biases only
    // positive sums; kept as is for identical output.
    adjusted[c] = std::clamp(value[c] + (sums[c] + divisor / 2) / divisor, 0, 255);
  }
  const int index = TDitherEngine::DitherPixel(adjusted[0], adjusted[1], adjusted[2],
                                               out_red, out_green, out_blue);
  error[0] = adjusted[0] - out_red;
  error[1] = adjusted[1] - out_green;
  error[2] = adjusted[2] - out_blue;
  return index;
}

// Floyd-Steinberg: the share for the pixel ahead travels as a carried value;
// the next line's entry behind the current pixel is complete once the current
// pixel has added its 3/16.

TFloydSteinbergDitherer::TFloydSteinbergDitherer(int width, TColorLookup* lookup)
    : TDitherEngine(width, lookup) {
  for (auto& row : errors_) row.assign(width + 2, 0);
}

int TFloydSteinbergDitherer::DitherPixel(int red, int green, int blue, int& out_red,
                                         int& out_green, int& out_blue) {
  const int position = column_ + 1;
  int32_t sums[3];
  for (int c = 0; c < 3; ++c) sums[c] = carried_[c] + errors_[c][position];
  int error[3];
  const int index =
      DiffusePixel(red, green, blue, sums, 16, out_red, out_green, out_blue, error);
  for (int c = 0; c < 3; ++c) {
    const int32_t e = error[c];
    errors_[c][position - direction_] = pending_[c] + 3 * e;
    pending_[c] = below_[c] + 5 * e;
    below_[c] = e;
    carried_[c] = 7 * e;
  }
  return index;
}

void TFloydSteinbergDitherer::EndLine() {
  const int last_position = column_ - direction_ + 1;
  for (int c = 0; c < 3; ++c) {
    errors_[c][last_position] = pending_[c];
    carried_[c] = pending_[c] = below_[c] = 0;
  }
  TDitherEngine::EndLine();
}

TErrorRows::TErrorRows(int width, int rows, int margin) : margin_(margin) {
  for (auto& channel : rows_) channel.assign(rows, std::vector<int32_t>(width + 2 * margin, 0));
}

void TErrorRows::Rotate() {
  for (auto& channel : rows_) {
    std::rotate(channel.begin(), channel.begin() + 1, channel.end());
    std::fill(channel.back().begin(), channel.back().end(), 0);
  }
}

T5by3Ditherer::T5by3Ditherer(int width, TColorLookup* lookup, int divisor)
    : TDitherEngine(width, lookup), divisor_(divisor), rows_(width, 3, 2) {}

int T5by3Ditherer::DitherPixel(int red, int green, int blue, int& out_red, int& out_green,
                               int& out_blue) {
  const int column = column_;
  int32_t sums[3];
  rows_.CurrentSums(column, sums);
  int error[3];
  const int index =
      DiffusePixel(red, green, blue, sums, divisor_, out_red, out_green, out_blue, error);
  for (int c = 0; c < 3; ++c) {
    if (error[c] != 0) {
      SpreadError(rows_.At(c, 0, column), rows_.At(c, 1, column), error[c],
                  rows_.At(c, 2, column));
    }
  }
  return index;
}

void T5by3Ditherer::EndLine() {
  rows_.Rotate();
  TDitherEngine::EndLine();
  direction2_ = 2 * direction_;
}

void TStuckiDitherer::SpreadError(int32_t* current, int32_t* next, int error,
                                  int32_t* after_next) {
  const int d = direction_, d2 = direction2_;
  current[d] += 8 * error;
  current[d2] += 4 * error;
  next[-d2] += 2 * error;
  next[-d] += 4 * error;
  next[0] += 8 * error;
  next[d] += 4 * error;
  next[d2] += 2 * error;
  after_next[-d2] += error;
  after_next[-d] += 2 * error;
  after_next[0] += 4 * error;
  after_next[d] += 2 * error;
  after_next[d2] += error;
}

void TSierraDitherer::SpreadError(int32_t* current, int32_t* next, int error,
                                  int32_t* after_next) {
  const int d = direction_, d2 = direction2_;
  current[d] += 5 * error;
  current[d2] += 3 * error;
  next[-d2] += 2 * error;
  next[-d] += 4 * error;
  next[0] += 5 * error;
  next[d] += 4 * error;
  next[d2] += 2 * error;
  after_next[-d] += 2 * error;
  after_next[0] += 3 * error;
  after_next[d] += 2 * error;
}

void TJaJuNiDitherer::SpreadError(int32_t* current, int32_t* next, int error,
                                  int32_t* after_next) {
  const int d = direction_, d2 = direction2_;
  current[d] += 7 * error;
  current[d2] += 5 * error;
  next[-d2] += 3 * error;
  next[-d] += 5 * error;
  next[0] += 7 * error;
  next[d] += 5 * error;
  next[d2] += 3 * error;
  after_next[-d2] += error;
  after_next[-d] += 3 * error;
  after_next[0] += 5 * error;
  after_next[d] += 3 * error;
  after_next[d2] += error;
}

TSteveArcheDitherer::TSteveArcheDitherer(int width, TColorLookup* lookup)
    : TDitherEngine(width, lookup), rows_(width, 4, 3) {}

int TSteveArcheDitherer::DitherPixel(int red, int green, int blue, int& out_red,
                                     int& out_green, int& out_blue) {
  const int column = column_;
  int32_t sums[3];
  rows_.CurrentSums(column, sums);
  int error[3];
  const int index =
      DiffusePixel(red, green, blue, sums, 200, out_red, out_green, out_blue, error);
  const int d = direction_, d2 = direction2_, d3 = direction3_;
  for (int c = 0; c < 3; ++c) {
    const int32_t e = error[c];
    if (e == 0) continue;
    int32_t* row0 = rows_.At(c, 0, column);
    int32_t* row1 = rows_.At(c, 1, column);
    int32_t* row2 = rows_.At(c, 2, column);
    int32_t* row3 = rows_.At(c, 3, column);
    row0[d2] += 32 * e;
    row1[-d3] += 12 * e;
    row1[-d] += 26 * e;
    row1[d] += 30 * e;
    row1[d3] += 16 * e;
    row2[-d2] += 12 * e;
    row2[0] += 26 * e;
    row2[d2] += 12 * e;
    row3[-d3] += 5 * e;
    row3[-d] += 12 * e;
    row3[d] += 12 * e;
    row3[d3] += 5 * e;
  }
  return index;
}

void TSteveArcheDitherer::EndLine() {
  rows_.Rotate();
  TDitherEngine::EndLine();
  direction2_ = 2 * direction_;
  direction3_ = 3 * direction_;
}

TBurkesDitherer::TBurkesDitherer(int width, TColorLookup* lookup)
    : TDitherEngine(width, lookup), rows_(width, 2, 2) {}

int TBurkesDitherer::DitherPixel(int red, int green, int blue, int& out_red, int& out_green,
                                 int& out_blue) {
  const int column = column_;
  int32_t sums[3];
  rows_.CurrentSums(column, sums);
  int error[3];
  const int index =
      DiffusePixel(red, green, blue, sums, 32, out_red, out_green, out_blue, error);
  const int d = direction_, d2 = direction2_;
  for (int c = 0; c < 3; ++c) {
    const int32_t e = error[c];
    if (e == 0) continue;
    int32_t* row0 = rows_.At(c, 0, column);
    int32_t* row1 = rows_.At(c, 1, column);
    row0[d] += 8 * e;
    row0[d2] += 4 * e;
    row1[-d2] += 2 * e;
    row1[-d] += 4 * e;
    row1[0] += 8 * e;
    row1[d] += 4 * e;
    row1[d2] += 2 * e;
  }
  return index;
}

void TBurkesDitherer::EndLine() {
  rows_.Rotate();
  TDitherEngine::EndLine();
  direction2_ = 2 * direction_;
}
