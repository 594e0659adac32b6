/*
 * Checks GIF streams byte by byte: exact data written for the smallest frames, the packed flags
 * and version that follow from the colour tables, text cut into 255-byte sub-blocks, and the
 * helpers BitsForColors and RowBytes. The reading tests build streams from kHeader87 and kFrame
 * through Hex, varying the signature, the global table size and the blocks between frames, and
 * compare the warnings a WatchedImage collects exactly. They also check that a picture without
 * frames refuses to save and that a failed load puts the stream position back.
 */
#include <gtest/gtest.h>

#include "gif/gif_exception.h"
#include "gif/gif_image.h"
#include "gif/gif_io.h"
#include "tests/gif/gif_test_support.h"

using namespace gif_testing;

namespace {

// Header with a two-colour global table, screen 1 x 1.
const std::string kHeader87 = "47 49 46 38 37 61 01 00 01 00 80 00 00 00 00 00 FF FF FF";
// A 1 x 1 frame of pixel 0.
const std::string kFrame = "2C 00 00 00 00 01 00 01 00 00 02 02 44 01 00";

}  // namespace

TEST(GifGolden, SmallestFrameWritesTheKnownBytes) {
  struct Case {
    const char* name;
    int colors;
    TGIFCompression kind;
    const char* data;  // minimum code size, sub-blocks, zero block
  };
  const Case cases[] = {
      {"two colours, LZW", 2, ckLZW, "02 02 44 01 00"},
      {"two colours, run-length", 2, ckRunLength, "02 02 44 01 00"},
      {"one colour: code size 0 written as 2", 1, ckLZW, "02 02 44 01 00"},
      {"256 colours", 256, ckLZW, "08 04 00 01 04 04 00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TGIFImage image;
    image.SetCompressionKind(c.kind);
    AddFrame(image, 1, 1, {0}, c.colors);
    std::string bytes = Save(image);
    std::string data = Hex(c.data);
    ASSERT_GE(bytes.size(), data.size() + 1);
    // The image data ends just before the one-byte trailer, so the data.size() bytes before the
    // last byte are compared.
    EXPECT_EQ(ToHex(bytes.substr(bytes.size() - data.size() - 1, data.size())), ToHex(data));
    EXPECT_EQ(bytes.back(), ';');
  }
}

TEST(GifGolden, PackedFlagsAndVersionFollowTheTables) {
  // One frame with a 256-colour local table and no global table: 0x77.
  TGIFImage image;
  AddFrame(image, 2, 1, {0, 255}, 256);
  std::string bytes = Save(image);
  EXPECT_EQ(bytes.substr(0, 6), "GIF87a");
  // Byte 10 is the packed flags byte of the logical screen descriptor, after the 6-byte signature
  // and the 4 bytes of screen size.
  EXPECT_EQ(static_cast<uint8_t>(bytes[10]), 0x77);

  // A global table of 3 colours is written as 4 entries, size code 1.
  TGIFImage global;
  for (uint32_t c : {0x0000FFu, 0x00FF00u, 0xFF0000u}) global.Header().ColorMap().Append(c);
  auto frame = std::make_unique<TGIFSubImage>(&global);
  frame->SetBounds(0, 0, 1, 1);
  global.Images().AddItem(std::move(frame));
  bytes = Save(global);
  EXPECT_EQ(static_cast<uint8_t>(bytes[10]), 0x91);
  // The global table starts at byte 13: 4 entries of 3 bytes each. The colour value 0x0000FF is
  // written FF 00 00, so its low byte goes first, and the padded fourth entry is zeros.
  EXPECT_EQ(ToHex(bytes.substr(13, 12)), "FF 00 00 00 FF 00 00 00 FF 00 00 00");

  // A non-zero aspect ratio needs 89a although no frame does.
  global.Header().SetAspectRatio(49);
  EXPECT_EQ(Save(global).substr(0, 6), "GIF89a");
}

TEST(GifGolden, TextBlocksAreCutAt255Bytes) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<int> lengths;  // the length bytes as written, ending with 0
  };
  // 600 bytes split as 255 + 255 + 90, and 300 as 255 + 45. The lines "" and "xy" make one block
  // of 2 bytes, and no lines write only the zero terminator.
  const Case cases[] = {
      {{std::string(600, 'a')}, {255, 255, 90, 0}},
      {{std::string(300, 'b')}, {255, 45, 0}},
      {{"", "xy"}, {2, 0}},
      {{}, {0}},
  };
  for (const Case& c : cases) {
    // Kept packed, the lines come back as they were, also through copies.
    const TPackedLines packed(c.lines);
    TPackedLines copy({"an older line"});
    // The assignment must replace the older line entirely.
    copy = packed;
    EXPECT_EQ(copy.Lines(), c.lines);
    TMemoryStream stream;
    WriteTextBlocks(stream, TPackedLines(copy));
    std::vector<int> lengths;
    const std::string& b = stream.Bytes();
    // Walks the blocks: each is a length byte followed by that many bytes, and the walk includes
    // the closing zero byte.
    for (size_t at = 0; at < b.size(); at += 1 + static_cast<uint8_t>(b[at])) lengths.push_back(static_cast<uint8_t>(b[at]));
    EXPECT_EQ(lengths, c.lengths);
  }
  TMemoryStream stream;
  WriteTextBlocks(stream, TPackedLines({std::string(300, 'c')}));
  stream.SetPosition(0);
  TPackedLines lines;
  ReadTextBlocks(stream, lines);
  // Reading gives one line per sub-block, so the 300-byte line comes back as lines of 255 and 45.
  EXPECT_EQ(lines.Lines(), (std::vector<std::string>{std::string(255, 'c'), std::string(45, 'c')}));
}

TEST(GifGolden, BitsForColors) {
  // The smallest bit count whose power of two holds the colours, with 0 for none: 3 colours need 2
  // bits, and 129 colours need 8.
  const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {129, 8}, {256, 8}};
  for (auto [colors, bits] : cases) EXPECT_EQ(BitsForColors(colors), bits) << colors;
  // Rows are padded to 32 bits: 3 pixels at 8 bits are 3 bytes, padded to 4, and 10 pixels at 24
  // bits are 30 bytes, padded to 32.
  EXPECT_EQ(RowBytes(3, 8, 32), 4);
  EXPECT_EQ(RowBytes(10, 24, 32), 32);
}

TEST(GifStream, SignatureVariants) {
  struct Case {
    const char* name;
    std::string prefix;
    std::string signature;
    bool loads;
  };
  const Case cases[] = {
      {"plain", "", "47 49 46 38 39 61", true},
      {"lower case", "", "67 69 66 38 39 61", true},
      {"four foreign bytes first", "01 02 03 04", "47 49 46 38 39 61", true},
      {"foreign bytes in both places", "01 02 03 04", "58 58 58 38 39 61", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WatchedImage w;
    // substr(6) drops the header's own signature so the case's signature takes its place.
    std::string bytes = Hex(c.prefix) + Hex(c.signature) + Hex(kHeader87).substr(6) + Hex(kFrame) + ";";
    if (c.loads) {
      Load(w, bytes);
      EXPECT_EQ(w.image->Images().ItemCount(), 1);
    } else {
      try {
        Load(w, bytes);
        // FAIL returns from the test, so any later cases are not run.
        FAIL();
      } catch (const GIFException& e) {
        EXPECT_EQ(e.Message(), "Invalid GIF signature");
      }
    }
  }
}

TEST(GifStream, GlobalTableSizeFollowsThePackedFlags) {
  for (auto [flags, entries] : {std::pair{0xF7, 256}, std::pair{0x80, 2}, std::pair{0x00, 0}}) {
    // After the flags byte come the background index and aspect bytes, then 3 bytes per entry. The
    // low three flag bits n give 2^(n+1) entries when the top bit is set: 0xF7 gives 256, 0x80
    // gives 2, and 0x00 gives no table.
    std::string bytes = Hex("47 49 46 38 39 61 01 00 01 00") + std::string(1, char(flags)) + Hex("00 00") +
                        std::string(3 * static_cast<size_t>(entries), '\x10') + Hex(kFrame) + ";";
    WatchedImage w;
    Load(w, bytes);
    EXPECT_EQ(w.image->Header().ColorMap().Count(), entries);
    EXPECT_FALSE(w.image->Header().ColorMap().Sorted());
    EXPECT_EQ(w.image->Images().ItemCount(), 1);
    EXPECT_TRUE(w.warnings.empty());
  }
}

TEST(GifStream, BlocksBetweenFramesAndTheTrailer) {
  struct Case {
    const char* name;
    std::string tail;  // after the header and a first frame
    int frames;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {"zero bytes between frames are skipped", "00 00 " + kFrame + " 3B", 2, {}},
      {"missing trailer is accepted", "", 1, {}},
      {"stray byte after a frame", "00 99 " + kFrame, 1, {"Unknown GIF block type", "Invalid Image trailer"}},
      {"stray byte after an extension", "21 FE 01 41 00 99 " + kFrame, 2,
       {"Invalid extension introducer", "Unknown GIF block type", "Invalid Image trailer"}},
      {"extension followed by the trailer", "21 FE 01 41 00 3B", 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WatchedImage w;
    Load(w, Hex(kHeader87) + Hex(kFrame) + Hex(c.tail));
    EXPECT_EQ(w.image->Images().ItemCount(), c.frames);
    EXPECT_EQ(w.warnings, c.warnings);
    // A re-save is always a well-formed stream.
    WatchedImage again;
    // The two counts show a frame of extensions only counts as a frame, and the re-save must keep
    // it and load without warnings.
    Load(again, Save(*w.image));
    EXPECT_TRUE(again.warnings.empty());
    EXPECT_EQ(again.image->Images().ItemCount(), c.frames);
  }
}

TEST(GifStream, PictureWithoutFramesCannotBeWritten) {
  struct Case {
    const char* name;
    std::string bytes;  // empty: a new picture
  };
  const Case cases[] = {
      {"new picture", ""},
      {"stray byte before the first descriptor", Hex(kHeader87) + "\x77" + Hex(kFrame) + ";"},
      {"frame of extensions only", Hex(kHeader87) + Hex("21 FE 01 41 00") + ";"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WatchedImage w;
    // An empty bytes case leaves the new picture unloaded.
    if (!c.bytes.empty()) Load(w, c.bytes);
    try {
      Save(*w.image);
      ADD_FAILURE() << "saved";
    } catch (const GIFException& e) {
      EXPECT_EQ(e.Message(), "Image is empty");
    }
  }
}

TEST(GifStream, FailedLoadRestoresTheStreamPosition) {
  TGIFImage image;
  TMemoryStream stream;
  stream.WriteString("xxGIF89a");
  // The load starts at position 2, and after it fails the position must be back there.
  stream.SetPosition(2);
  EXPECT_THROW(image.LoadFromStream(stream), GIFException);
  EXPECT_EQ(stream.Position(), 2);
}
