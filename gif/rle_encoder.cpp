/*
 * Writes pixels as runs of one value with no LZW matching; EndRun chooses per run between literal
 * pixel codes, repeats of a run the decoder's table already holds, and a clear after which codes
 * C+2, C+3 and on each add a run one pixel longer. EmitPlain tracks when the decoder widens codes
 * and when a clear is due.
 */
#include "gif/rle_encoder.h"

int64_t FloorSqrt(int64_t n) {
  if (n < 2) return n;
  int k = 0;
  for (int64_t m = n; m >= 4; m /= 4) ++k;
  int64_t r = int64_t{1} << (k + 1);
  for (;;) {
    // Newton steps from 2^(k+1), which lies above the root, descend: for n = 10, r goes 4, 3 and
    // then stays at 3.
    int64_t next = (r + n / r) / 2;
    if (next == r || next == r + 1) return r;
    r = next;
  }
}

int64_t TriangleCost(int64_t count, int64_t limit) {
  // A run built from a clear covers 1 + 2 + ... + limit pixels before the table is full: with
  // limit 3 that is 6, so 10 pixels cost 3 codes plus 3 more for the remaining 4.
  int64_t per = limit * (limit + 1) / 2;
  int64_t cost = count / per * limit;
  int64_t rest = count % per;
  if (rest > 0) {
    // The smallest n with n (n + 1) >= 2 rest.
    int64_t n = FloorSqrt(2 * rest);
    while (n * (n + 1) < 2 * rest) ++n;
    while (n > 1 && (n - 1) * n >= 2 * rest) --n;
    cost += n;
  }
  return cost;
}

void TRLEEncoder::ResetCodes() {
  growth_threshold_ = initial_growth_;
  clear_threshold_ = initial_clear_;
  codes_since_clear_ = 0;
  table_run_ = 0;
  TGIFEncoder::ResetCodes();
  code_size_ = initial_code_size_;
}

void TRLEEncoder::EmitPlain(int code) {
  just_cleared_ = false;
  PutCode(code);
  ++codes_since_clear_;
  if (codes_since_clear_ == growth_threshold_) {
    growth_threshold_ += 1 << code_size_;
    ++code_size_;
  }
  if (codes_since_clear_ >= clear_threshold_) ResetCodes();
}

void TRLEEncoder::EmitRunAtClear(int64_t count) {
  clear_threshold_ = max_codes_;
  table_pixel_ = run_pixel_;
  int n = 1;
  while (count > 0) {
    if (n == 1) {
      EmitPlain(run_pixel_);
      table_run_ = 1;
      count -= 1;
    } else if (count >= n) {
      EmitPlain(clear_code_ + n);
      table_run_ = n;
      count -= n;
    } else {
      if (count == 1) {
        EmitPlain(run_pixel_);
      } else {
        EmitPlain(clear_code_ + static_cast<int>(count));
        ++table_run_;
      }
      count = 0;
    }
    // A clear inside EmitPlain restarts the build at a single pixel.
    n = just_cleared_ ? 1 : n + 1;
  }
  clear_threshold_ = initial_clear_;
  if (codes_since_clear_ >= clear_threshold_) ResetCodes();
}

void TRLEEncoder::ClearOrRepeat(int64_t count) {
  // Clearing pays only when one clear plus the triangle costs less than one code per pixel: 10
  // pixels cost 1 + 4 against 10, while 3 pixels cost 1 + 2, which is not less than 3.
  if (1 + TriangleCost(count, max_codes_) < count) {
    ResetCodes();
    EmitRunAtClear(count);
  } else {
    for (int64_t i = 0; i < count; ++i) EmitPlain(run_pixel_);
  }
}

void TRLEEncoder::RunFromTable(int64_t count) {
  int64_t repeats = count / table_run_;
  int64_t left = count % table_run_;
  int64_t rest_cost = left ? 1 : 0;
  // With more repeats than codes left before the table fills, only those are written, and the rest
  // costs a clear and a fresh build.
  if (codes_since_clear_ + repeats + rest_cost > max_codes_) {
    repeats = max_codes_ - codes_since_clear_;
    left = count - repeats * table_run_;
    rest_cost = 1 + TriangleCost(left, max_codes_);
  }
  if (1 + TriangleCost(count, max_codes_) < repeats + rest_cost) {
    ResetCodes();
    EmitRunAtClear(count);
    return;
  }
  clear_threshold_ = max_codes_;
  const int run_code = clear_code_ + table_run_;
  for (int64_t i = 0; i < repeats; ++i) EmitPlain(run_code);
  if (left > 0) {
    if (just_cleared_) {
      EmitRunAtClear(left);
    } else if (left == 1) {
      EmitPlain(run_pixel_);
    } else {
      EmitPlain(clear_code_ + static_cast<int>(left));
    }
  }
  clear_threshold_ = initial_clear_;
}

void TRLEEncoder::EndRun(int64_t count) {
  if (count == 1) {
    EmitPlain(run_pixel_);
  } else if (just_cleared_) {
    EmitRunAtClear(count);
  } else if (table_run_ < 2 || table_pixel_ != run_pixel_) {
    ClearOrRepeat(count);
  } else {
    RunFromTable(count);
  }
}

void TRLEEncoder::EncodePixels() {
  max_codes_ = 4095 - (clear_code_ + 2);
  initial_growth_ = clear_code_ - 1;
  initial_clear_ = min_code_size_ <= 3 ? 9 : clear_code_ - 2;
  ResetCodes();
  run_pixel_ = -1;
  int64_t run = 0;
  const uint8_t* span;
  int64_t length;
  while (NextSpan(span, length)) {
    for (int64_t i = 0; i < length; ++i) {
      uint8_t pixel = span[i];
      if (pixel != run_pixel_) {
        if (run > 0) EndRun(run);
        run_pixel_ = pixel;
        run = 1;
      } else {
        ++run;
      }
    }
  }
  if (run > 0) EndRun(run);
}
