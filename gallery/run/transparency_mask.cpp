/*
 * Packs one bit per pixel, the leftmost in the high bit, with each row padded to whole bytes;
 * SetSpan and ReadRow move whole bytes where they can and fall back to single bits at the ragged
 * ends.
 */
#include "gallery/run/transparency_mask.h"

#include <algorithm>
#include <cstring>

TTransparencyMask::TTransparencyMask(int width, int height, bool transparent)
    : width_(width),
      height_(height),
      row_bytes_((int64_t{width} + 7) / 8),
      bits_(static_cast<size_t>(row_bytes_ * height), transparent ? 0xFF : 0) {}

void TTransparencyMask::Set(int x, int y, bool transparent) {
  uint8_t& byte = bits_[static_cast<size_t>(int64_t{y} * row_bytes_ + x / 8)];
  // Example: x 10 lands in byte 1 under the mask 0x20.
  const auto bit = static_cast<uint8_t>(0x80 >> (x % 8));
  byte = static_cast<uint8_t>(transparent ? byte | bit : byte & ~bit);
}

void TTransparencyMask::SetSpan(int x, int y, const uint8_t* transparent, int count) {
  uint8_t* row = &bits_[static_cast<size_t>(int64_t{y} * row_bytes_)];
  int i = 0;
  // Single bits until x + i reaches a byte boundary, so the loop below writes only bytes that lie
  // wholly inside the span.
  for (; i < count && (x + i) % 8 != 0; ++i) Set(x + i, y, transparent[i]);
  // Eight pixels make one byte, the first in its high bit.
  for (; i + 8 <= count; i += 8) {
    uint64_t eight;
    std::memcpy(&eight, transparent + i, 8);
    // Eight zero bytes read as one 64-bit word give an opaque byte with no packing.
    if (eight == 0) {
      row[(x + i) / 8] = 0;
      continue;
    }
    unsigned byte = 0;
    for (int bit = 0; bit < 8; ++bit) byte = byte << 1 | (transparent[i + bit] != 0);
    row[(x + i) / 8] = static_cast<uint8_t>(byte);
  }
  for (; i < count; ++i) Set(x + i, y, transparent[i]);
}

void TTransparencyMask::ReadRow(int y, uint8_t* transparent) const {
  const uint8_t* row = &bits_[static_cast<size_t>(int64_t{y} * row_bytes_)];
  int x = 0;
  // A byte of no or all transparent pixels fills its eight at once.
  for (; x + 8 <= width_; x += 8) {
    const uint8_t byte = row[x / 8];
    if (byte == 0 || byte == 0xFF) {
      // byte & 1 gives 0 or 1, the same values the bit loop writes.
      std::memset(transparent + x, byte & 1, 8);
      continue;
    }
    for (int bit = 0; bit < 8; ++bit) transparent[x + bit] = (byte >> (7 - bit)) & 1;
  }
  for (; x < width_; ++x) transparent[x] = (row[x / 8] >> (7 - x % 8)) & 1;
}

void TTransparencyMask::MakeOpaque(const TRect& rect) {
  for (int y = std::max(rect.Top, 0); y < std::min(rect.Bottom, height_); ++y)
    for (int x = std::max(rect.Left, 0); x < std::min(rect.Right, width_); ++x) Set(x, y, false);
}
