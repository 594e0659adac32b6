#pragma once

#include <cstdint>
#include <string>

// Crafted Windows and enhanced metafiles for the tests and the benchmarks.
namespace testing_support {

// Little-endian words (W) and double words (D).
class MetaBytes {
 public:
  MetaBytes& W(uint32_t v) { return Put(v, 2); }
  MetaBytes& D(uint32_t v) { return Put(v, 4); }
  MetaBytes& Raw(const std::string& bytes) {
    s_ += bytes;
    return *this;
  }
  const std::string& str() const { return s_; }
  size_t size() const { return s_.size(); }

 private:
  MetaBytes& Put(uint32_t v, int n) {
    for (int i = 0; i < n; ++i) s_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return *this;
  }
  std::string s_;
};

// A Windows metafile of `records` (the end record is added) making up to
// `objects` objects at once: with a placeable header, its box is `width` x
// `height` units at `inch` units per inch.
inline std::string WmfFile(const std::string& records, uint32_t largest_record_words, uint16_t objects,
                           bool placeable, int width = 1000, int height = 500, int inch = 1000) {
  const std::string body = records + MetaBytes().D(3).W(0).str();
  MetaBytes file;
  if (placeable) {
    const uint16_t words[10] = {0xCDD7, 0x9AC6, 0, 0, 0, static_cast<uint16_t>(width),
                                static_cast<uint16_t>(height), static_cast<uint16_t>(inch), 0, 0};
    uint16_t sum = 0;
    for (uint16_t w : words) {
      file.W(w);
      sum ^= w;
    }
    file.W(sum);
  }
  const uint32_t total_words = static_cast<uint32_t>((18 + body.size()) / 2);
  file.W(1).W(9).W(0x0300).D(total_words).W(objects).D(largest_record_words).W(0);
  return file.str() + body;
}

// `count` rectangles in three colours scattered over a placeable box of
// `width` x `height` pixels, each up to half the box wide and high.
inline std::string RectanglesWmf(int count, int width, int height) {
  MetaBytes records;
  records.D(5).W(0x020B).W(0).W(0);                      // window origin
  records.D(5).W(0x020C).W(height).W(width);             // window extent
  const uint32_t colours[3] = {0x0000FF, 0x00FF00, 0xFF0000};
  for (int i = 0; i < 3; ++i) records.D(7).W(0x02FC).W(0).D(colours[i]).W(0);  // brushes 0..2
  uint32_t seed = 12345;
  auto next = [&](int below) {
    seed = seed * 1103515245 + 12345;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(below));
  };
  for (int i = 0; i < count; ++i) {
    if (i % 100 == 0) records.D(4).W(0x012D).W(i / 100 % 3);  // select a brush
    const int left = next(width), top = next(height);
    const int right = left + 1 + next(width / 2), bottom = top + 1 + next(height / 2);
    records.D(7).W(0x041B).W(bottom).W(right).W(top).W(left);
  }
  return WmfFile(records.str(), 7, 3, true, width, height, 96);
}

// A bare Windows metafile whose one record stretches a bitmap of `width` x
// `height` pixels at `bits` per pixel (`compression` 1 and 2 are run-length
// codes) onto 100 x 100 units, followed by `data` bytes of rows or runs: 92
// bytes without.
inline std::string BitmapClaimWmf(int32_t width, int32_t height, int bits, uint32_t compression,
                                  const std::string& data = "") {
  MetaBytes record;
  const uint32_t words = static_cast<uint32_t>(34 + (data.size() + 1) / 2);
  record.D(words).W(0x0F43).D(0x00CC0020).W(0);              // stretch a DIB, copying it
  record.W(static_cast<uint16_t>(height)).W(static_cast<uint16_t>(width)).W(0).W(0);  // source
  record.W(100).W(100).W(0).W(0);                         // destination
  record.D(40).D(static_cast<uint32_t>(width)).D(static_cast<uint32_t>(height)).W(1).W(bits);
  record.D(compression).D(0).D(0).D(0).D(0).D(0);
  std::string bytes = record.str() + data;
  bytes.resize(words * 2, '\0');
  return WmfFile(bytes, words, 0, false);
}

}  // namespace testing_support
