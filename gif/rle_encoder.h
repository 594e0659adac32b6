#pragma once

#include <cstdint>

#include "gif/gif_encoder.h"

// A code stream without LZW strings: every code is a literal pixel or a run
// of the current pixel. Clear codes steer the decoder's table so that code
// C + k stands for a run of k pixels.
class TRLEEncoder : public TGIFEncoder {
 protected:
  void ResetCodes() override;
  void EncodePixels() override;

 private:
  void EmitPlain(int code);
  void EmitRunAtClear(int64_t count);
  void ClearOrRepeat(int64_t count);
  void RunFromTable(int64_t count);
  void EndRun(int64_t count);

  int max_codes_ = 0;
  int initial_growth_ = 0;
  int initial_clear_ = 0;
  int run_pixel_ = -1;
  int table_run_ = 0;
  int table_pixel_ = -1;
  int codes_since_clear_ = 0;
  int clear_threshold_ = 0;
  int growth_threshold_ = 0;
};

// The integer square root, rounded down.
int64_t FloorSqrt(int64_t n);
// Codes needed for a run of `count` pixels built up from a clear, with at
// most `limit` codes between clears.
int64_t TriangleCost(int64_t count, int64_t limit);
