#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/bitmap.h"

// Rows of any bitmap as 24-bit blue, green, red triples: a 24-bit bitmap
// hands out its own rows, other formats are converted one row at a time.
class BgrRows {
 public:
  explicit BgrRows(const TBitmap& bitmap);
  // Valid until the next call.
  const uint8_t* Row(int y);
  // Bytes that may be read from the start of a row: at least 3 x width,
  // plus whatever padding follows the pixels.
  size_t ReadableBytes() const { return readable_; }

 private:
  const TBitmap& bitmap_;
  bool direct_;
  size_t readable_;
  std::vector<uint8_t> buffer_;
  int buffered_row_ = -1;
};
