#include "gif/lzw_decoder.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "gif/frame_pixels.h"
#include "gif/gif_color_map.h"
#include "gif/gif_exception.h"
#include "gif/gif_io.h"
#include "gif/gif_sub_image.h"

namespace {

constexpr int kTableSize = 4096;
// Strings are copied this many bytes at a time while the output has room.
constexpr int kChunk = 16;

// Codes of one frame's data, least significant bit first across sub-blocks.
// Reports at most one warning about short data per frame.
class TCodeReader {
 public:
  TCodeReader(TStream& stream, TGIFSubImage& frame) : stream_(stream), frame_(frame) {}

  // The next code of `size` bits, or -1 when the data holds no whole code.
  int ReadCode(int size) {
    if (bits_ < size && !Fill(size)) return -1;
    int code = static_cast<int>(acc_ & ((uint64_t{1} << size) - 1));
    acc_ >>= size;
    bits_ -= size;
    return code;
  }

  // Skips what is left of the data up to the zero block.
  void SkipRest() {
    while (NextBlock()) pos_ = length_;
  }

  void Warn(TGIFStringId id) {
    if (warned_) return;
    warned_ = true;
    frame_.ReportWarning(1, GIFString(id));
  }

 private:
  // Takes bytes of the current block (as many as the buffer holds) and the
  // next blocks until `size` bits are there; false at the end of the data.
  bool Fill(int size) {
    while (bits_ < size) {
      if (pos_ >= length_ && !NextBlock()) {
        if (zero_block_ && bits_ == 0) Warn(sDecoderUnderrun);
        return false;
      }
      for (; bits_ <= 56 && pos_ < length_; bits_ += 8) acc_ |= uint64_t{block_[pos_++]} << bits_;
    }
    return true;
  }

  bool NextBlock() {
    if (end_of_data_) return false;
    auto length = ReadByteOrEnd(stream_);
    if (!length || *length == 0) {
      // The data must end with a zero block; a file that stops where a
      // block length should be is short.
      if (!length) Warn(sPrematureEnd);
      zero_block_ = length.has_value();
      end_of_data_ = true;
      return false;
    }
    length_ = static_cast<int>(stream_.Read(block_, *length));
    pos_ = 0;
    if (length_ < *length) {
      Warn(sPrematureEnd);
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
  bool warned_ = false;
};

// The string table and the output. Every string of a well-formed table also
// lies in the output already written (a new entry is the previous string
// followed by the first byte of the current one), so a code is copied from
// there. A table that a damaged stream has made inconsistent (a first code
// beyond the literals, a code beyond the next entry) is walked entry by
// entry instead, until the next clear code.
class TLZWDecoder {
 public:
  TLZWDecoder(TCodeReader& reader, int min_code_size)
      : reader_(reader),
        min_code_size_(min_code_size),
        clear_(1 << min_code_size),
        end_(clear_ + 1),
        size_(min_code_size + 1),
        zeroed_end_(clear_) {
    for (int i = 0; i < clear_; ++i) {
      prefix_[i] = 0;
      suffix_[i] = static_cast<uint8_t>(i);
    }
  }

  // Up to `total` pixels in stream order into `pixels`, whose room grows
  // with what the data reaches; returns how many.
  int64_t Decode(TFramePixels& pixels, int64_t total) {
    int64_t count = 0;
    int64_t room = 0;  // the room reserved, less the chunk the copies may overrun
    uint8_t* out = nullptr;
    while (count < total) {
      if (room - count < kTableSize + 1 && room < total) {
        // Room for the longest string; doubling keeps the growth linear.
        room = std::min(total, std::max(2 * room, count + kTableSize + 1));
        out = pixels.Reserve(room + kChunk);
      }
      int code = reader_.ReadCode(size_);
      if (code < 0) break;
      if (code == clear_ || !cleared_) {
        // The table is set up before the first code, whatever that code is.
        Reset();
        while (code == clear_) code = reader_.ReadCode(size_);
        // An end code straight after a clear ends the data: it is no pixel.
        if (code < 0 || code == end_) break;
        // A first code beyond the literals keeps only its low byte.
        SetPrevious(code);
        first_ = static_cast<uint8_t>(code);
        highest_ = std::max(highest_, first_);
        consistent_ = code < clear_;
        previous_at_ = static_cast<uint32_t>(count);
        previous_length_ = 1;
        out[count++] = first_;
        continue;
      }
      if (code == end_) break;
      if (consistent_ && code <= next_) {
        count += CopyString(code, out, count, room);
        continue;
      }
      consistent_ = false;
      Expand(code);
      count += TakeStack(out + count, room - count);
    }
    return count;
  }

  // At least the highest pixel written: every pixel is a literal counted
  // here, a copy of one, or 0 from an entry a damaged stream never set.
  uint8_t Highest() const { return highest_; }

 private:
  void Reset() {
    std::memset(prefix_ + clear_, 0, sizeof(uint16_t) * static_cast<size_t>(zeroed_end_ - clear_));
    std::memset(suffix_ + clear_, 0, static_cast<size_t>(zeroed_end_ - clear_));
    cleared_ = true;
    size_ = min_code_size_ + 1;
    limit_ = 2 * clear_;
    next_ = clear_ + 2;
  }

  // Entries not yet written read as empty (as after a clear), but the table
  // is cleared only as far as codes have reached: a small frame does not pay
  // for all 4096 entries.
  void SetPrevious(int code) {
    if (code >= zeroed_end_) {
      std::memset(prefix_ + zeroed_end_, 0, sizeof(uint16_t) * static_cast<size_t>(code + 1 - zeroed_end_));
      std::memset(suffix_ + zeroed_end_, 0, static_cast<size_t>(code + 1 - zeroed_end_));
      zeroed_end_ = code + 1;
    }
    previous_ = code;
  }

  // Adds the entry: the previous string and the current string's first byte.
  void AddEntry() {
    if (next_ >= kTableSize) return;
    prefix_[next_] = static_cast<uint16_t>(previous_);
    suffix_[next_] = first_;
    at_[next_] = previous_at_;
    length_[next_] = static_cast<uint16_t>(previous_length_ + 1);
    ++next_;
    zeroed_end_ = std::max(zeroed_end_, next_);
    if (next_ >= limit_ && limit_ < kTableSize) {
      limit_ *= 2;
      ++size_;
    }
  }

  // Writes the string of `code` (at most up to `total`) at `count` from the
  // output already written; returns how many bytes.
  int64_t CopyString(int code, uint8_t* out, int64_t count, int64_t total) {
    uint8_t* to = out + count;
    uint32_t length;
    if (code < clear_) {
      length = 1;
      *to = static_cast<uint8_t>(code);
      highest_ = std::max(highest_, *to);
    } else {
      // The next entry (not yet in the table) is the previous string and its
      // own first byte.
      const bool pending = code == next_;
      const uint8_t* from = out + (pending ? previous_at_ : at_[code]);
      length = pending ? previous_length_ + 1 : length_[code];
      const int64_t room = std::min<int64_t>(length, total - count);
      const int64_t copied = pending ? std::min<int64_t>(room, previous_length_) : room;
      if (total - count >= copied + kChunk) {
        // Whole chunks: bytes past the string land where the next strings go.
        for (int64_t i = 0; i < copied; i += kChunk) {
          uint8_t chunk[kChunk];
          std::memcpy(chunk, from + i, kChunk);
          std::memcpy(to + i, chunk, kChunk);
        }
      } else {
        std::memmove(to, from, static_cast<size_t>(copied));
      }
      if (copied < room) to[copied] = from[0];
      if (room < length) return room;
    }
    first_ = *to;
    AddEntry();
    previous_ = code;
    previous_at_ = static_cast<uint32_t>(count);
    previous_length_ = length;
    return length;
  }

  // Pushes the string of `code` (reversed) and adds the new table entry.
  void Expand(int code) {
    int walk = code;
    if (walk >= next_) {
      stack_[sp_++] = first_;
      walk = previous_;
    }
    while (walk >= clear_) {
      if (sp_ >= kTableSize || prefix_[walk] == walk) throw GIFException(sDecoderCircular);
      stack_[sp_++] = suffix_[walk];
      walk = prefix_[walk];
    }
    first_ = suffix_[walk];
    highest_ = std::max(highest_, first_);
    stack_[sp_++] = first_;
    AddEntry();
    SetPrevious(code);
  }

  int64_t TakeStack(uint8_t* out, int64_t room) {
    int64_t n = std::min<int64_t>(sp_, room);
    for (int64_t i = 0; i < n; ++i) out[i] = stack_[--sp_];
    sp_ = 0;
    return n;
  }

  TCodeReader& reader_;
  const int min_code_size_;
  const int clear_;
  const int end_;
  uint16_t prefix_[kTableSize];
  uint8_t suffix_[kTableSize];
  // Where each entry's string lies in the output, and its length.
  uint32_t at_[kTableSize];
  uint16_t length_[kTableSize];
  uint8_t stack_[kTableSize + 1];
  int sp_ = 0;
  int size_ = 0;
  int limit_ = 0;
  int next_ = 0;
  int previous_ = 0;
  uint32_t previous_at_ = 0;
  uint32_t previous_length_ = 0;
  int zeroed_end_;  // entries from here on were never written or cleared
  uint8_t first_ = 0;
  uint8_t highest_ = 0;
  bool cleared_ = false;
  bool consistent_ = false;
};

}  // namespace

void DecodeFrameData(TGIFSubImage& frame, TStream& stream) {
  // Only what the data reaches is stored; the other pixels read as the
  // transparent index of a transparent frame, else as 0. An index beyond the
  // colour table is not taken: the frame could not be saved again.
  frame.NewPixels();
  TFramePixels& pixels = frame.Pixels();
  const int64_t total = pixels.Count();
  const int transparent = frame.Transparent() && frame.GraphicControlExtension()
                              ? frame.GraphicControlExtension()->TransparentIndex()
                              : 0;
  const uint8_t fill = transparent < frame.ActiveColorMap().Count() ? static_cast<uint8_t>(transparent) : 0;
  int64_t decoded = 0;
  uint8_t highest = fill;
  TCodeReader reader(stream, frame);
  auto min_code_size = ReadByteOrEnd(stream);
  if (!min_code_size) {
    reader.Warn(sPrematureEnd);
  } else if (*min_code_size > 8) {
    // Literals past 255 name no colour (no table holds more than 256), and
    // above 11 the 4096-entry table has no room for them: skip the data.
    reader.Warn(sInvalidData);
  } else if (total > 0) {
    TLZWDecoder decoder(reader, *min_code_size);
    // Interlaced rows stay in stream order; the frame finds each row there.
    decoded = decoder.Decode(pixels, total);
    highest = std::max(highest, decoder.Highest());
    // An end code (or the end of the data) before the last pixel.
    if (decoded < total) reader.Warn(sPrematureEnd);
  }
  pixels.Reached(decoded, fill, frame.Interlaced());
  // Pixels past the colour table show black: the table gets black entries
  // up to them, so the frame is written again as it is shown.
  TGIFColorMap& table = frame.ActiveColorMap();
  if (table.Count() > 0) table.FillTo(highest + 1);
  // Whatever follows the last pixel (normally just the end code) is skipped,
  // so the next block is read from its start.
  if (min_code_size) reader.SkipRest();
}
