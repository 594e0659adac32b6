/*
 * Keeps length-prefixed lines in a 16-byte buffer: inline when they fit in 15 bytes, else in a
 * malloc'd block whose pointer and count the buffer holds.
 */
#include "gif/packed_lines.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// On the heap: the pointer in bytes 0 to 7, the count in bytes 8 to 11.
uint8_t* HeapBytes(const uint8_t* raw) {
  uint8_t* bytes;
  std::memcpy(&bytes, raw, sizeof bytes);
  return bytes;
}

uint32_t HeapSize(const uint8_t* raw) {
  uint32_t size;
  std::memcpy(&size, raw + 8, sizeof size);
  return size;
}

}  // namespace

TPackedLines::TPackedLines(const std::vector<std::string>& lines) {
  std::string gathered;
  for (const std::string& line : lines) AddLine(gathered, line.data(), line.size());
  Keep(gathered);
}

TPackedLines::~TPackedLines() { Clear(); }

// raw_ starts zeroed, so the Clear inside Keep finds no heap block to free.
TPackedLines::TPackedLines(const TPackedLines& other) { Keep(other.Bytes(), other.Size()); }

TPackedLines& TPackedLines::operator=(const TPackedLines& other) {
  if (this != &other) Keep(other.Bytes(), other.Size());
  return *this;
}

const uint8_t* TPackedLines::Bytes() const { return raw_[15] == kOnHeap ? HeapBytes(raw_) : raw_; }

size_t TPackedLines::Size() const { return raw_[15] == kOnHeap ? HeapSize(raw_) : raw_[15]; }

void TPackedLines::Clear() {
  if (raw_[15] == kOnHeap) std::free(HeapBytes(raw_));
  std::memset(raw_, 0, sizeof raw_);
}

void TPackedLines::Keep(const uint8_t* bytes, size_t size) {
  uint8_t kept[sizeof raw_] = {};
  // An inline count is at most 15, so it never equals kOnHeap; an empty buffer stays inline with
  // count 0.
  if (size <= 15) {
    std::memcpy(kept, bytes, size);
    kept[15] = static_cast<uint8_t>(size);
  } else {
    if (size > UINT32_MAX) throw std::bad_alloc();
    auto* heap = static_cast<uint8_t*>(std::malloc(size));
    if (!heap) throw std::bad_alloc();
    std::memcpy(heap, bytes, size);
    const auto count = static_cast<uint32_t>(size);
    std::memcpy(kept, &heap, sizeof heap);
    std::memcpy(kept + 8, &count, sizeof count);
    kept[15] = kOnHeap;
  }
  // The new contents are built in kept before Clear, so a failed allocation leaves the old lines,
  // and bytes taken from the old block are copied before it is freed.
  Clear();
  std::memcpy(raw_, kept, sizeof raw_);
}

void TPackedLines::Keep(const std::string& gathered) {
  Keep(reinterpret_cast<const uint8_t*>(gathered.data()), gathered.size());
}

void TPackedLines::AddLine(std::string& gathered, const char* data, size_t size) {
  size_t rest = size;
  do {
    // Low seven bits first, the top bit marking that another byte follows: 300 is written as 0xAC,
    // 0x02, and an empty line as a single 0 byte.
    gathered.push_back(static_cast<char>((rest & 0x7F) | (rest > 0x7F ? 0x80 : 0)));
    rest >>= 7;
  } while (rest);
  gathered.append(data, size);
}

std::vector<std::string> TPackedLines::Lines() const {
  std::vector<std::string> lines;
  ForEach([&](const char* data, size_t size) { lines.emplace_back(data, size); });
  return lines;
}
