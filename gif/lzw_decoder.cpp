#include "gif/lzw_decoder.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "gif/gif_exception.h"
#include "gif/gif_io.h"
#include "gif/gif_sub_image.h"

namespace {

constexpr int kTableSize = 4096;

// Codes of one frame's data, least significant bit first across sub-blocks.
class TCodeReader {
 public:
  TCodeReader(TStream& stream, TGIFSubImage& frame) : stream_(stream), frame_(frame) {}

  // The next code of `size` bits, or -1 when the data holds no whole code.
  int ReadCode(int size) {
    while (bits_ < size) {
      if (pos_ < length_) {
        acc_ |= uint64_t{block_[pos_++]} << bits_;
        bits_ += 8;
      } else if (!NextBlock()) {
        if (zero_block_ && bits_ == 0 && !underrun_reported_) {
          underrun_reported_ = true;
          frame_.ReportWarning(1, GIFString(sDecoderUnderrun));
        }
        return -1;
      }
    }
    int code = static_cast<int>(acc_ & ((uint64_t{1} << size) - 1));
    acc_ >>= size;
    bits_ -= size;
    return code;
  }

  // Skips what is left of the data up to the zero block.
  void SkipRest() {
    if (!end_of_data_) SkipSubBlocks(stream_);
    end_of_data_ = true;
  }

 private:
  bool NextBlock() {
    if (end_of_data_) return false;
    auto length = ReadByteOrEnd(stream_);
    if (!length || *length == 0) {
      zero_block_ = length.has_value();
      end_of_data_ = true;
      return false;
    }
    length_ = static_cast<int>(stream_.Read(block_, *length));
    pos_ = 0;
    if (length_ < *length) {
      frame_.ReportWarning(1, GIFString(sPrematureEnd));
      end_of_data_ = true;
    }
    return length_ > 0;
  }

  TStream& stream_;
  TGIFSubImage& frame_;
  uint8_t block_[255];
  int pos_ = 0;
  int length_ = 0;
  uint64_t acc_ = 0;
  int bits_ = 0;
  bool zero_block_ = false;
  bool end_of_data_ = false;
  bool underrun_reported_ = false;
};

// Decodes up to `total` pixels in stream order into `out`; returns how many.
int64_t DecodePixels(TCodeReader& reader, int min_code_size, uint8_t* out, int64_t total) {
  const int clear = 1 << min_code_size;
  const int end = clear + 1;
  uint16_t prefix[kTableSize];
  uint8_t suffix[kTableSize];
  uint8_t stack[kTableSize + 1];
  std::memset(prefix, 0, sizeof prefix);
  std::memset(suffix, 0, sizeof suffix);
  for (int i = 0; i < clear; ++i) suffix[i] = static_cast<uint8_t>(i);

  int size = min_code_size + 1;
  int limit = 2 * clear;
  int next = clear + 2;
  int previous = 0;
  uint8_t first = 0;
  int64_t count = 0;
  bool cleared = false;

  while (count < total) {
    int code = reader.ReadCode(size);
    if (code < 0) break;
    if (code == clear || !cleared) {
      // The table is set up before the first code, whatever that code is.
      if (cleared) {
        std::memset(prefix + clear, 0, sizeof(uint16_t) * (kTableSize - clear));
        std::memset(suffix + clear, 0, kTableSize - clear);
      }
      cleared = true;
      size = min_code_size + 1;
      limit = 2 * clear;
      next = clear + 2;
      while (code == clear) code = reader.ReadCode(size);
      if (code < 0) break;
      // A first code beyond the literals keeps only its low byte.
      previous = code;
      first = static_cast<uint8_t>(code);
      out[count++] = first;
      continue;
    }
    if (code == end) break;

    int sp = 0;
    int walk = code;
    if (walk >= next) {
      stack[sp++] = first;
      walk = previous;
    }
    while (walk >= clear) {
      if (sp >= kTableSize || prefix[walk] == walk) throw GIFException(sDecoderCircular);
      stack[sp++] = suffix[walk];
      walk = prefix[walk];
    }
    first = suffix[walk];
    stack[sp++] = first;

    if (next < kTableSize) {
      prefix[next] = static_cast<uint16_t>(previous);
      suffix[next] = first;
      ++next;
      if (next >= limit && limit < kTableSize) {
        limit *= 2;
        ++size;
      }
    }
    previous = code;

    int64_t n = std::min<int64_t>(sp, total - count);
    for (int64_t i = 0; i < n; ++i) out[count + i] = stack[sp - 1 - i];
    count += n;
  }
  return count;
}

// Rows of an interlaced frame in stream order: every 8th from 0, every 8th
// from 4, every 4th from 2, every 2nd from 1.
std::vector<int> InterlacedRows(int height) {
  std::vector<int> rows;
  rows.reserve(static_cast<size_t>(height));
  static const int kStart[4] = {0, 4, 2, 1};
  static const int kStep[4] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int y = kStart[pass]; y < height; y += kStep[pass]) rows.push_back(y);
  return rows;
}

}  // namespace

void DecodeFrameData(TGIFSubImage& frame, TStream& stream) {
  uint8_t fill = frame.Transparent() && frame.GraphicControlExtension()
                     ? frame.GraphicControlExtension()->TransparentIndex()
                     : 0;
  frame.NewPixels(fill);

  auto min_code_size = ReadByteOrEnd(stream);
  if (!min_code_size) return;
  if (*min_code_size > 11) {
    // No room in the 4096-entry table for such codes: skip the data.
    SkipSubBlocks(stream);
    frame.ReportWarning(1, GIFString(sInvalidData));
    return;
  }

  TCodeReader reader(stream, frame);
  int64_t total = frame.DataSize();
  if (!frame.Interlaced()) {
    DecodePixels(reader, *min_code_size, frame.Data(), total);
  } else {
    std::vector<uint8_t> sequence(static_cast<size_t>(total));
    int64_t decoded = DecodePixels(reader, *min_code_size, sequence.data(), total);
    int width = frame.Width();
    std::vector<int> rows = InterlacedRows(frame.Height());
    for (size_t r = 0; r < rows.size() && static_cast<int64_t>(r) * width < decoded; ++r) {
      int64_t n = std::min<int64_t>(width, decoded - static_cast<int64_t>(r) * width);
      std::memcpy(frame.Data() + int64_t{rows[r]} * width, sequence.data() + r * static_cast<size_t>(width),
                  static_cast<size_t>(n));
    }
  }
  // Whatever follows the last pixel (normally just the end code) is skipped,
  // so the next block is read from its start.
  reader.SkipRest();
}
