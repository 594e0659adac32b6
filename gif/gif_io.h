#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gif/packed_lines.h"
#include "platform/core/streams.h"

// Byte-level routines shared by every part of the codec.

// Reads exactly n bytes; fewer raise GIFException "Premature end of data".
void ReadExact(TStream& stream, void* buffer, size_t n);

// One byte, or nothing at the end of the data.
std::optional<uint8_t> ReadByteOrEnd(TStream& stream);
void WriteByte(TStream& stream, uint8_t value);
void WriteWord(TStream& stream, uint16_t value);  // little-endian

// Lines as data sub-blocks of at most 255 bytes each, then one zero byte.
void WriteTextBlocks(TStream& stream, const TPackedLines& lines);
// The reverse: one line per sub-block (cut at its first zero byte); the end
// of the data ends the list without an error.
void ReadTextBlocks(TStream& stream, TPackedLines& lines);

// Skips data sub-blocks up to and including the zero block; false when the
// data ends first.
bool SkipSubBlocks(TStream& stream);

// The smallest b >= 1 with 2^b >= n; 0 for no colours.
int BitsForColors(int n);
// Bytes of one pixel row, padded to `alignment` bits.
int64_t RowBytes(int64_t width, int bits_per_pixel, int alignment);

// The row that the n-th row in stream order stands for in an interlaced
// frame: every 8th row from 0, every 8th from 4, every 4th from 2, every 2nd
// from 1.
int InterlacedRow(int n, int height);
// The reverse: where row y lies in stream order.
int InterlacedStreamRow(int y, int height);

// Frames or screens with more pixels than this are refused with
// "Invalid image dimensions" (default 2^28).
int64_t GIFMaximumPixels();
void SetGIFMaximumPixels(int64_t pixels);
