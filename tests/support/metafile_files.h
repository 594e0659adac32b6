#pragma once

#include <algorithm>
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

// A record that stretches a bitmap of `width` x `height` pixels at `bits`
// per pixel (`compression` 1 and 2 are run-length codes) onto 100 x 100
// units, followed by `data` bytes of colours and rows or runs.
inline std::string StretchedBitmapRecord(int32_t width, int32_t height, int bits, uint32_t compression,
                                         const std::string& data) {
  MetaBytes record;
  const uint32_t words = static_cast<uint32_t>(34 + (data.size() + 1) / 2);
  record.D(words).W(0x0F43).D(0x00CC0020).W(0);              // stretch a DIB, copying it
  record.W(static_cast<uint16_t>(height)).W(static_cast<uint16_t>(width)).W(0).W(0);  // source
  record.W(100).W(100).W(0).W(0);                         // destination
  record.D(40).D(static_cast<uint32_t>(width)).D(static_cast<uint32_t>(height)).W(1).W(bits);
  record.D(compression).D(0).D(0).D(0).D(0).D(0);
  std::string bytes = record.str() + data;
  bytes.resize(words * 2, '\0');
  return bytes;
}

// A bare Windows metafile of that one record: 92 bytes without `data`.
inline std::string BitmapClaimWmf(int32_t width, int32_t height, int bits, uint32_t compression,
                                  const std::string& data = "") {
  const std::string record = StretchedBitmapRecord(width, height, bits, compression, data);
  return WmfFile(record, static_cast<uint32_t>(record.size() / 2), 0, false);
}

// An enhanced metafile of `records` (each with its end-of-file record, or
// not) whose frame and bounds make `width` x `height` pixels.
inline std::string EmfFile(const std::string& records, int64_t width, int64_t height) {
  auto hundredth_mm = [](int64_t pixels) { return static_cast<uint32_t>(pixels * 2540 / 96); };
  MetaBytes head;
  head.D(1).D(88).D(0).D(0).D(static_cast<uint32_t>(width - 1)).D(static_cast<uint32_t>(height - 1));
  head.D(0).D(0).D(hundredth_mm(width)).D(hundredth_mm(height));
  head.D(0x464D4520).D(0x10000).D(static_cast<uint32_t>(88 + records.size())).D(6).W(2).W(0).D(0).D(0).D(0);
  head.D(960).D(480).D(254).D(127);
  return head.str() + records;
}

inline std::string EmfEnd() { return MetaBytes().D(14).D(20).D(0).D(16).D(20).str(); }

// Enhanced records of a solid green rectangle (20,10)-(76,38) without an
// outline: on 96 x 48 pixels, from EmfFile(..., 96, 48).
inline MetaBytes GreenRectangleRecords() {
  MetaBytes records;
  records.D(39).D(24).D(1).D(0).D(0x00FF00).D(0);  // brush 1: solid green
  records.D(37).D(12).D(1);                        // select it
  records.D(37).D(12).D(0x80000008);               // the stock null pen
  records.D(43).D(24).D(20).D(10).D(76).D(38);     // rectangle
  return records;
}

// Hostile metafiles, each a few bytes to megabytes that cost the renderers
// far more time or memory than their pictures' pixels.
//
// One polypolygon record of `count` triangles across a 378 x 378 picture in
// a solid brush: 160 KB for 10,000, each filled over the whole picture.
inline std::string TrianglesEmf(int count) {
  MetaBytes records;
  records.D(39).D(24).D(1).D(0).D(0x0000FF).D(0);  // brush 1: solid red
  records.D(37).D(12).D(1);                        // select it
  MetaBytes polygons;
  polygons.D(91).D(static_cast<uint32_t>(32 + 16 * count)).D(0).D(0).D(377).D(377);
  polygons.D(static_cast<uint32_t>(count)).D(static_cast<uint32_t>(3 * count));
  for (int i = 0; i < count; ++i) polygons.D(3);
  for (int i = 0; i < count; ++i) {
    const int turn = i % 7;
    polygons.W(turn * 50).W(0).W(377).W(377 - turn * 50).W(0).W(377);
  }
  return EmfFile(records.str() + polygons.str() + EmfEnd(), 378, 378);
}

// `count` lines (16 bytes each: 16 MB for a million) zigzagging over a
// 1000 x 1000 picture.
inline std::string LinesEmf(int count) {
  MetaBytes records;
  records.D(27).D(16).D(0).D(0);  // move to the corner
  for (int i = 0; i < count; ++i) records.D(54).D(16).D(static_cast<uint32_t>(i * 37 % 1000)).D(i % 2 ? 999u : 0u);
  return EmfFile(records.str() + EmfEnd(), 1000, 1000);
}

// `count` rectangles of 24 bytes each (24 MB for a million) on 1000 x 1000.
inline std::string RectanglesEmf(int count) {
  MetaBytes records;
  for (int i = 0; i < count; ++i) records.D(43).D(24).D(static_cast<uint32_t>(i % 500)).D(0).D(999).D(999);
  return EmfFile(records.str() + EmfEnd(), 1000, 1000);
}

// `count` lines of ten bytes each (2.5 MB for 250,000) over a bare Windows
// metafile of 1000 x 1000 units.
inline std::string LinesWmf(int count) {
  MetaBytes records;
  records.D(5).W(0x020B).W(0).W(0).D(5).W(0x020C).W(1000).W(1000);  // window origin and extent
  for (int i = 0; i < count; ++i) records.D(5).W(0x0213).W(i % 2 ? 999 : 0).W(i * 37 % 1000);
  return WmfFile(records.str(), 5, 1, false);
}

// `count` records, each a bitmap of `side` x `side` pixels in run-length
// code just within what its runs can paint, on a placeable 300 x 300
// picture: twelve of 11000 x 11000 take 11 MB.
inline std::string RunLengthBitmapsWmf(int count, int side) {
  MetaBytes colours;
  colours.D(0xFF0000);
  for (int i = 1; i < 256; ++i) colours.D(0);
  std::string row;
  for (int left = side; left > 0; left -= 255) row += {static_cast<char>(std::min(left, 255)), '\0'};
  row += {'\0', '\0'};  // end of the line
  std::string runs;
  runs.reserve(row.size() * static_cast<size_t>(side) + 2);
  for (int y = 0; y < side; ++y) runs += row;
  runs += {'\0', '\1'};  // end of the bitmap
  const std::string record = StretchedBitmapRecord(side, side, 8, 1, colours.str() + runs);
  std::string records;
  for (int i = 0; i < count; ++i) records += record;
  return WmfFile(records, static_cast<uint32_t>(record.size() / 2), 0, true, 300, 300, 96);
}

// 132 bytes: a frame of 3 x 81,164,736 pixels with one rectangle over it.
inline std::string TallFrameEmf() {
  MetaBytes rectangle;
  rectangle.D(43).D(24).D(0).D(0).D(2).D(0x7FFFFFFF);
  return EmfFile(rectangle.str() + EmfEnd(), 3, 81164736);
}

}  // namespace testing_support
