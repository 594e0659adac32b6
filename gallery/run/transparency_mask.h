#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics/rect.h"

// Which pixels of a picture are transparent, one bit each.
class TTransparencyMask {
 public:
  TTransparencyMask(int width, int height, bool transparent);
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool At(int x, int y) const {
    return bits_[static_cast<size_t>(int64_t{y} * row_bytes_ + x / 8)] & (0x80 >> (x % 8));
  }
  void Set(int x, int y, bool transparent);
  // Whole runs at once: `count` pixels of row y from column x, each
  // transparent where its byte of `transparent` is not 0; and the reverse.
  void SetSpan(int x, int y, const uint8_t* transparent, int count);
  void ReadRow(int y, uint8_t* transparent) const;
  // The part of `rect` inside the picture becomes opaque.
  void MakeOpaque(const TRect& rect);

 private:
  int width_, height_;
  int64_t row_bytes_;
  std::vector<uint8_t> bits_;
};
