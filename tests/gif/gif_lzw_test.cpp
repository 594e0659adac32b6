#include <gtest/gtest.h>

#include "gif/gif_exception.h"
#include "gif/gif_hash_table.h"
#include "gif/gif_image.h"
#include "gif/lzw_encoder.h"
#include "tests/gif/gif_test_support.h"
#include "tests/gif/giflib_reference.h"

using namespace gif_testing;

namespace {

// Codes packed least significant bit first, as the decoder's table grows.
class CodeWriter {
 public:
  explicit CodeWriter(int min_code_size) : min_(min_code_size), size_(min_code_size + 1) {}
  void Put(int code, bool adds_entry) {
    acc_ |= static_cast<uint64_t>(code) << bits_;
    bits_ += size_;
    while (bits_ >= 8) {
      bytes_.push_back(static_cast<char>(acc_ & 0xFF));
      acc_ >>= 8;
      bits_ -= 8;
    }
    if (adds_entry && next_ < 4096 && ++next_ == (1 << size_) && size_ < 12) ++size_;
  }
  // A clear code mid-stream: the table and the code size start again.
  void Clear() {
    Put(1 << min_, false);
    size_ = min_ + 1;
    next_ = (1 << min_) + 2;
  }
  // Minimum code size, 255-byte sub-blocks (or `block` bytes each), zero block.
  std::string Data(size_t block = 255) {
    std::string all = bytes_;
    if (bits_ > 0) all.push_back(static_cast<char>(acc_));
    std::string out(1, static_cast<char>(min_));
    for (size_t at = 0; at < all.size(); at += block) {
      std::string part = all.substr(at, block);
      out += static_cast<char>(part.size()) + part;
    }
    return out + '\0';
  }

 private:
  int min_;
  int size_;
  int next_ = (1 << min_) + 2;
  uint64_t acc_ = 0;
  int bits_ = 0;
  std::string bytes_;
};

// A one-frame GIF around the given image data; global table of 256 greys.
std::string Wrap(int width, int height, const std::string& data, bool interlaced = false) {
  std::string gif = Hex("47 49 46 38 39 61");
  auto word = [](int v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; };
  gif += word(width) + word(height) + Hex("F7 00 00");
  for (int i = 0; i < 256; ++i) gif += std::string(3, static_cast<char>(i));
  gif += "," + word(0) + word(0) + word(width) + word(height) + static_cast<char>(interlaced ? 0x40 : 0);
  return gif + data + ";";
}

std::vector<uint8_t> DecodeOurs(const std::string& gif) {
  WatchedImage w;
  Load(w, gif);
  EXPECT_TRUE(w.warnings.empty()) << w.warnings.front();
  TGIFSubImage* frame = w.image->Images().SubImage(0);
  return {frame->Data(), frame->Data() + frame->DataSize()};
}

// The image data our LZW encoder writes for the pixels.
std::string Encode(const std::vector<uint8_t>& pixels, int width, int height, bool interlaced, int bits = 8) {
  TMemoryStream stream;
  TLZWEncoder encoder;
  encoder.RunEncoder(
      stream, bits, 1 << bits, [&](int y, uint8_t*) { return pixels.data() + int64_t{y} * width; }, interlaced,
      height, width);
  return stream.Bytes();
}

}  // namespace

TEST(GifLzw, CodeEqualToTheNextFreeCode) {
  CodeWriter w(2);
  w.Put(4, false);
  w.Put(0, false);
  w.Put(6, true);  // the string "0 0", not yet in the table
  w.Put(5, true);
  EXPECT_EQ(DecodeOurs(Wrap(3, 1, w.Data())), (std::vector<uint8_t>{0, 0, 0}));
}

TEST(GifLzw, DamagedCodesSpoilTheTableOnlyUntilTheNextClear) {
  CodeWriter w(2);
  // 1, 2, "2 2" (the next free code), then 9, beyond it: read as the next
  // string, "2 2 2"; then 3, whose entry refers to code 9 itself.
  w.Put(4, false);
  for (int code : {1, 2, 7, 9, 3}) w.Put(code, code != 1);
  // After the clear: literals, strings of the table, then strings that grow
  // by one byte each (the next free code every time) past 16 bytes, and a
  // repeat of the longest one, cut at the frame's end.
  w.Clear();
  for (int code : {0, 1, 2, 3, 6, 8, 10}) w.Put(code, code != 0);
  for (int code = 12; code <= 28; ++code) w.Put(code, true);
  w.Put(28, true);
  w.Put(5, true);

  std::vector<uint8_t> expected = {1, 2, 2, 2, 2, 2, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2};
  auto grown = [](size_t length) {
    std::vector<uint8_t> s = {0, 1, 2};
    s.resize(length, 0);
    return s;
  };
  for (size_t length = 4; length <= 20; ++length) {
    std::vector<uint8_t> s = grown(length);
    expected.insert(expected.end(), s.begin(), s.end());
  }
  const std::vector<uint8_t> cut = grown(13);
  expected.insert(expected.end(), cut.begin(), cut.end());
  const int width = static_cast<int>(expected.size());
  WatchedImage w2;
  Load(w2, Wrap(width, 1, w.Data()));
  TGIFSubImage* frame = w2.image->Images().SubImage(0);
  EXPECT_EQ(std::vector<uint8_t>(frame->Data(), frame->Data() + frame->DataSize()), expected);
}

// Image data of just a clear and an end code: no pixel reached, the frame
// reads as its fill (the transparent index of a transparent frame, unless the
// colour table has no such entry), the load warns, and the picture saves again.
TEST(GifLzw, AnEndCodeRightAfterAClearDecodesNoPixel) {
  const struct {
    const char* name;
    std::string control;  // graphic control extension before the frame
    uint8_t fill;
  } cases[] = {
      {"opaque", "", 0},
      {"transparent index 1", Hex("21 F9 04 01 00 00 01 00"), 1},
      {"transparent index 7, beyond the table", Hex("21 F9 04 01 00 00 07 00"), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CodeWriter w(2);
    w.Put(4, false);
    w.Put(5, false);
    std::string gif = Wrap(3, 2, w.Data());
    gif[10] = static_cast<char>(0x80);  // a global table of two colours
    gif.erase(13 + 6, 256 * 3 - 6);
    gif.insert(13 + 6, c.control);
    WatchedImage watched;
    Load(watched, gif);
    EXPECT_FALSE(watched.warnings.empty());
    TGIFSubImage* frame = watched.image->Images().SubImage(0);
    EXPECT_EQ(std::vector<uint8_t>(frame->Data(), frame->Data() + frame->DataSize()),
              std::vector<uint8_t>(6, c.fill));
    WatchedImage again;
    Load(again, Save(*watched.image));
    EXPECT_TRUE(again.warnings.empty());
  }
}

TEST(GifLzw, FullTableKeepsDecodingAtTwelveBits) {
  // Literals only and never a clear: the table fills at 4096 entries and the
  // rest is read at 12 bits without new entries.
  std::vector<uint8_t> pixels = NoisePixels(6000, 256, 1, 7);
  CodeWriter w(8);
  w.Put(256, false);
  for (size_t i = 0; i < pixels.size(); ++i) w.Put(pixels[i], i > 0);
  w.Put(257, true);
  std::string gif = Wrap(100, 60, w.Data());
  EXPECT_EQ(DecodeOurs(gif), pixels);
  EXPECT_EQ(giflib_reference::Decode(gif).frames.at(0).pixels, pixels);
}

TEST(GifLzw, OneByteSubBlocksDecodeLikeLongOnes) {
  std::vector<uint8_t> pixels = NoisePixels(120 * 90, 256, 3, 11);
  CodeWriter w(8);
  w.Put(256, false);
  for (size_t i = 0; i < 3000; ++i) w.Put(pixels[i], i > 0);
  w.Put(257, true);
  std::vector<uint8_t> expected(pixels.begin(), pixels.begin() + 3000);
  EXPECT_EQ(DecodeOurs(Wrap(100, 30, w.Data(1))), expected);

  std::string data = Encode(pixels, 120, 90, false);
  std::string reblocked(1, data[0]);
  for (size_t at = 1; at < data.size();) {
    size_t n = static_cast<uint8_t>(data[at]);
    for (size_t i = 0; i < n; ++i) reblocked += std::string{'\x01', data[at + 1 + i]};
    at += n + 1;
  }
  reblocked += '\0';
  EXPECT_EQ(DecodeOurs(Wrap(120, 90, reblocked)), pixels);
  EXPECT_EQ(giflib_reference::Decode(Wrap(120, 90, reblocked)).frames.at(0).pixels, pixels);
}

TEST(GifLzw, EncoderClearsWhenTheTableIsFull) {
  // Every two-pixel string differs, so each code adds one table entry.
  std::vector<uint8_t> pixels = NoisePixels(20000, 256, 1, 3);
  std::string data = Encode(pixels, 200, 100, false);
  std::string gif = Wrap(200, 100, data);
  EXPECT_EQ(giflib_reference::Decode(gif).frames.at(0).pixels, pixels);
  EXPECT_EQ(DecodeOurs(gif), pixels);
  // Read the codes back and find the clear after the first.
  std::string bytes;
  for (size_t at = 1; at < data.size() && data[at] != 0; at += 1 + static_cast<uint8_t>(data[at]))
    bytes += data.substr(at + 1, static_cast<uint8_t>(data[at]));
  int size = 9, next = 258, codes = 0, clears = 0, clear_at = -1;
  uint64_t acc = 0;
  int bits = 0;
  size_t pos = 0;
  for (;;) {
    while (bits < size && pos < bytes.size()) acc |= uint64_t{static_cast<uint8_t>(bytes[pos++])} << bits, bits += 8;
    if (bits < size) break;
    int code = static_cast<int>(acc & ((1u << size) - 1));
    acc >>= size;
    bits -= size;
    ++codes;
    if (code == 257) break;
    if (code == 256) {
      if (++clears == 2) clear_at = codes;
      size = 9;
      next = 258;
      codes = codes == 1 ? 1 : codes;
      continue;
    }
    if (codes > 2 && next < 4096 && ++next == (1 << size) && size < 12) ++size;
  }
  EXPECT_GE(clears, 2);
  // Clear, one code without an entry, then entries 258..4094, then the clear.
  EXPECT_EQ(clear_at, 1 + 1 + (4094 - 258 + 1) + 1);
}

TEST(GifLzw, InterlacedRowOrder) {
  for (int height : {1, 2, 3, 5, 8, 9, 17}) {
    SCOPED_TRACE(height);
    std::vector<uint8_t> pixels;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < 5; ++x) pixels.push_back(static_cast<uint8_t>(y * 10 + x));
    std::string gif = Wrap(5, height, Encode(pixels, 5, height, true), true);
    EXPECT_EQ(DecodeOurs(gif), pixels);
    EXPECT_EQ(giflib_reference::Decode(gif).frames.at(0).pixels, pixels);
  }
  // Height 3 goes out as rows 0, 2, 1: non-interlaced decoding shows that order.
  std::vector<uint8_t> rows = {0, 0, 1, 1, 2, 2};
  EXPECT_EQ(DecodeOurs(Wrap(2, 3, Encode(rows, 2, 3, true))), (std::vector<uint8_t>{0, 0, 2, 2, 1, 1}));
}

TEST(GifLzw, RunLengthEncodingOfOneColour) {
  for (int side : {1, 2, 50, 1000}) {
    SCOPED_TRACE(side);
    TGIFImage image;
    image.SetCompressionKind(ckRunLength);
    std::vector<uint8_t> pixels(static_cast<size_t>(side) * side, 5);
    AddFrame(image, side, side, pixels, 16);
    std::string gif = Save(image);
    EXPECT_EQ(giflib_reference::Decode(gif).frames.at(0).pixels, pixels);
    EXPECT_EQ(DecodeOurs(gif), pixels);
  }
}

TEST(GifLzw, PixelOutsideTheTableIsRefused) {
  for (TGIFCompression kind : {ckLZW, ckRunLength}) {
    TGIFImage image;
    image.SetCompressionKind(kind);
    AddFrame(image, 2, 1, {0, 3}, 3);
    try {
      Save(image);
      ADD_FAILURE();
    } catch (const GIFException& e) {
      EXPECT_EQ(e.Message(), "Color not in color table");
    }
  }
}

TEST(GifHashTable, SlotsStoreFindAndNeverLoop) {
  for (int prefix = 0; prefix < 4096; ++prefix) {
    for (int pixel = 0; pixel < 256; ++pixel) {
      uint32_t key = static_cast<uint32_t>(prefix) << 8 | static_cast<uint32_t>(pixel);
      ASSERT_EQ(THashTable::SlotOf(prefix, static_cast<uint8_t>(pixel)), THashTable::SlotOf(key)) << key;
    }
  }
  EXPECT_EQ(THashTable::NextSlot(0), 8008);
  EXPECT_EQ(THashTable::NextSlot(5000), 1991);

  // Keys are stored until a probe cycle is full; every stored key is found
  // again, and looking up a missing key ends.
  auto table = std::make_unique<THashTable>();
  uint32_t stored = 0;
  while (stored < 20000 && table->PutEntry(stored * 7919 % 0xFFFFF, static_cast<int>(stored & 0xFFF))) ++stored;
  EXPECT_GT(stored, 4000u);
  EXPECT_LT(stored, 8009u);
  for (uint32_t i = 0; i < stored; ++i) ASSERT_EQ(table->FindEntry(i * 7919 % 0xFFFFF), static_cast<int>(i & 0xFFF));
  EXPECT_EQ(table->FindEntry(0xFFFFE), -1);
  table->EmptyTable();
  EXPECT_EQ(table->FindEntry(0), -1);
}
