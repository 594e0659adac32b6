/*
 * Byte-level helpers of the codec: exact and optional reads, little-endian writes, text as
 * sub-blocks and skipping of sub-blocks, bit and row sizes, interlaced row mapping, and a
 * process-wide pixel cap kept in an atomic so any thread may read or set it.
 */
#include "gif/gif_io.h"

#include <algorithm>
#include <atomic>

#include "gif/gif_exception.h"

void ReadExact(TStream& stream, void* buffer, size_t n) {
  // A zero count reads nothing, so it never fails.
  if (n != 0 && stream.Read(buffer, n) != n) throw GIFException(sPrematureEnd);
}

std::optional<uint8_t> ReadByteOrEnd(TStream& stream) {
  uint8_t b;
  if (stream.Read(&b, 1) != 1) return std::nullopt;
  return b;
}

void WriteByte(TStream& stream, uint8_t value) { stream.WriteBuffer(&value, 1); }

void WriteWord(TStream& stream, uint16_t value) {
  // Low byte first: 0x1234 is written as 0x34, then 0x12.
  uint8_t b[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
  stream.WriteBuffer(b, 2);
}

void WriteTextBlocks(TStream& stream, const TPackedLines& lines) {
  lines.ForEach([&](const char* line, size_t size) {
    // A 600-byte line becomes blocks of 255, 255 and 90 bytes; an empty line writes no block.
    for (size_t at = 0; at < size; at += 255) {
      size_t n = std::min<size_t>(255, size - at);
      WriteByte(stream, static_cast<uint8_t>(n));
      stream.WriteBuffer(line + at, n);
    }
  });
  WriteByte(stream, 0);
}

void ReadTextBlocks(TStream& stream, TPackedLines& lines) {
  std::string gathered;
  char block[255];
  for (auto length = ReadByteOrEnd(stream); length && *length != 0; length = ReadByteOrEnd(stream)) {
    ReadExact(stream, block, *length);
    TPackedLines::AddLine(gathered, block, static_cast<size_t>(std::find(block, block + *length, '\0') - block));
  }
  lines.Keep(gathered);
}

bool SkipSubBlocks(TStream& stream) {
  char block[255];
  for (;;) {
    auto length = ReadByteOrEnd(stream);
    if (!length) return false;
    if (*length == 0) return true;
    if (stream.Read(block, *length) != *length) return false;
  }
}

int BitsForColors(int n) {
  if (n <= 0) return 0;
  int bits = 1;
  while ((1 << bits) < n) ++bits;
  return bits;
}

int64_t RowBytes(int64_t width, int bits_per_pixel, int alignment) {
  // Bits are rounded up to whole alignment units, then turned into bytes: width 10 at 4 bits with
  // alignment 32 makes 40 bits, which is two 32-bit units, 8 bytes.
  return (width * bits_per_pixel + alignment - 1) / alignment * (alignment / 8);
}

int InterlacedRow(int n, int height) {
  static const int kStart[4] = {0, 4, 2, 1};
  static const int kStep[4] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    // Rows in this pass: for height 10, pass 1 (start 4, step 8) holds (10-4+7)/8 = 1 row, row 4.
    int rows = height > kStart[pass] ? (height - kStart[pass] + kStep[pass] - 1) / kStep[pass] : 0;
    if (n < rows) return kStart[pass] + n * kStep[pass];
    n -= rows;
  }
  return height;
}

int InterlacedStreamRow(int y, int height) {
  static const int kStart[4] = {0, 4, 2, 1};
  static const int kStep[4] = {8, 8, 4, 2};
  int n = 0;
  for (int pass = 0; pass < 4; ++pass) {
    if (y % kStep[pass] == kStart[pass]) return n + y / kStep[pass];
    n += height > kStart[pass] ? (height - kStart[pass] + kStep[pass] - 1) / kStep[pass] : 0;
  }
  return n;
}

namespace {
std::atomic<int64_t> maximum_pixels{int64_t{1} << 28};
}

int64_t GIFMaximumPixels() { return maximum_pixels.load(); }
void SetGIFMaximumPixels(int64_t pixels) { maximum_pixels.store(pixels); }
