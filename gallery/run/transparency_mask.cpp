#include "gallery/run/transparency_mask.h"

#include <algorithm>

TTransparencyMask::TTransparencyMask(int width, int height, bool transparent)
    : width_(width),
      height_(height),
      row_bytes_((int64_t{width} + 7) / 8),
      bits_(static_cast<size_t>(row_bytes_ * height), transparent ? 0xFF : 0) {}

void TTransparencyMask::Set(int x, int y, bool transparent) {
  uint8_t& byte = bits_[static_cast<size_t>(int64_t{y} * row_bytes_ + x / 8)];
  const auto bit = static_cast<uint8_t>(0x80 >> (x % 8));
  byte = static_cast<uint8_t>(transparent ? byte | bit : byte & ~bit);
}

void TTransparencyMask::MakeOpaque(const TRect& rect) {
  for (int y = std::max(rect.Top, 0); y < std::min(rect.Bottom, height_); ++y)
    for (int x = std::max(rect.Left, 0); x < std::min(rect.Right, width_); ++x) Set(x, y, false);
}
