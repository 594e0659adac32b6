#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Lines of bytes (an extension's sub-blocks or text lines) kept in one
// buffer, each behind its length in one to three bytes; up to 15 bytes in
// all stay inside the object. A comment of one short line thus costs no
// memory beyond its 16 bytes, where a list of strings costs dozens per line.
class TPackedLines {
 public:
  TPackedLines() = default;
  explicit TPackedLines(const std::vector<std::string>& lines);
  ~TPackedLines();
  TPackedLines(const TPackedLines& other);
  TPackedLines& operator=(const TPackedLines& other);

  // Lines are gathered in a string first (AddLine) and then kept at their
  // exact size (Keep).
  static void AddLine(std::string& gathered, const char* data, size_t size);
  void Keep(const std::string& gathered);
  void Clear();
  std::vector<std::string> Lines() const;
  // Calls visit(data, size) for each line in order.
  template <class Visit>
  void ForEach(Visit visit) const {
    const uint8_t* p = Bytes();
    const uint8_t* end = p + Size();
    while (p < end) {
      size_t size = 0;
      for (int shift = 0;; shift += 7) {
        size |= size_t{static_cast<uint8_t>(*p & 0x7F)} << shift;
        if (!(*p++ & 0x80)) break;
      }
      visit(reinterpret_cast<const char*>(p), size);
      p += size;
    }
  }

 private:
  static constexpr uint8_t kOnHeap = 0xFF;
  const uint8_t* Bytes() const;
  size_t Size() const;
  void Keep(const uint8_t* bytes, size_t size);

  // In place: the bytes and, in the last byte, their count. On the heap:
  // the pointer and the count, and kOnHeap in the last byte.
  alignas(8) uint8_t raw_[16] = {};
};
