// Crafted damaged and hostile files: each gives its exception or warning and
// never a crash (the suite runs under AddressSanitizer in CI).
#include <algorithm>

#include <gtest/gtest.h>

#include "gif/gif_exception.h"
#include "gif/gif_image.h"
#include "gif/gif_io.h"
#include "platform/core/files.h"
#include "platform/graphics/bitmap.h"
#include "tests/gif/gif_test_support.h"
#include "tests/gif/giflib_reference.h"
#include "tests/support/temp_dir.h"

using namespace gif_testing;

namespace {

// "GIF89a", a screen of 4 x 1 and a global table of 16 greys.
std::string Header(const std::string& screen = "04 00 01 00") {
  // Entry i is three equal bytes of i*17, so entry 0 is black and entry 15 is 15*17 = 255, white;
  // the pixels 1 to 4 in the cases index these greys.
  std::string table;
  for (int i = 0; i < 16; ++i) table += std::string(3, static_cast<char>(i * 17));
  // Width and height follow the signature as little-endian 16-bit values; packed byte B3 sets the
  // global-table flag, and its low three bits (3) give 2^(3+1) = 16 entries, so 48 table bytes
  // follow the background and aspect bytes, 61 bytes in all.
  return Hex("47 49 46 38 39 61 " + screen + " B3 00 00") + table;
}

// Image separator 2C, then eight bytes of left, top, width and height, then a packed byte of 00
// (no local table, not interlaced), so data must begin with the LZW code size.
std::string Frame(const std::string& bounds, const std::string& data) {
  return Hex("2C " + bounds + " 00 " + data);
}

const std::string k4x1 = "00 00 00 00 04 00 01 00";
// 4 x 1 pixels 1 2 3 4, code size 3: clear, 1, 2, 3, 4, end.
const std::string kGoodData = "03 03 18 32 94 00";

}  // namespace

TEST(GifBadFiles, EachGivesItsWarningOrException) {
  // A case either names the GIFException message its load must raise, and then nothing else is
  // checked, or must load with exactly its warnings; an empty first_pixels skips the pixel check.
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;                   // nullptr: loads
    std::vector<std::string> warnings;   // expected exactly, in order
    std::vector<uint8_t> first_pixels;   // of frame 0 when it loads
  };
  // Worked cases: the cut table keeps 20 of 61 bytes, the 13 of signature and screen plus 7 of the
  // 48 table bytes; 20 4E is 20000, and 20000 x 20000 = 400,000,000 pixels is more than 2^28, the
  // cap the last test restores; a left of FF FF is 65535, and 65535 + 4 passes 65535; a frame at
  // left 2 on the 4-wide screen keeps columns 2 and 3, so 2 pixels; at left 9 it keeps one; width
  // 0 with height 5 becomes the 4 x 1 screen.
  const Case cases[] = {
      {"good file", Header() + Frame(k4x1, kGoodData) + ";", nullptr, {}, {1, 2, 3, 4}},
      {"truncated inside a sub-block", Header() + Frame(k4x1, "03 03 18 32"), nullptr, {"Premature end of data"},
       {1, 2, 3, 0}},
      {"sub-block length past the end", Header() + Frame(k4x1, "03 FF 18 32"), nullptr, {"Premature end of data"},
       {1, 2, 3, 0}},
      {"truncated before the data", Header() + Frame(k4x1, ""), nullptr, {"Premature end of data"}, {0, 0, 0, 0}},
      {"truncated descriptor", Header() + Hex("2C 00 00 00"), "Premature end of data", {}, {}},
      {"truncated global table", Header().substr(0, 20), "Premature end of data", {}, {}},
      {"code size 9 is skipped", Header() + Frame(k4x1, "09 08 00 06 20 C0 00 04 04 08 00") + ";", nullptr,
       {"Invalid GIF data"}, {0, 0, 0, 0}},
      {"code size 12 is skipped", Header() + Frame(k4x1, "0C 02 AA BB 00") + Frame(k4x1, kGoodData) + ";", nullptr,
       {"Invalid GIF data"}, {0, 0, 0, 0}},
      {"codes above the next free code", Header() + Frame("00 00 00 00 03 00 01 00", "02 02 CC 0B 00") + ";", nullptr,
       {}, {1, 1, 1}},
      {"self-referencing table entry", Header() + Frame("00 00 00 00 08 00 01 00", "02 02 B4 0D 00") + ";",
       "Circular decoder table entry", {}, {}},
      {"end code before the last pixel", Header() + Frame(k4x1, "03 02 18 92 00") + ";", nullptr,
       {"Premature end of data"}, {1, 2, 0, 0}},
      {"file ends where a block length should be", Header() + Frame(k4x1, "03 03 18 32 94"), nullptr,
       {"Premature end of data"}, {1, 2, 3, 4}},
      {"graphic control block of size 10", Header() + Hex("21 F9 0A 05 0A 00 03 01 02 03 04 05 06 00") +
       Frame(k4x1, kGoodData) + ";", nullptr, {}, {1, 2, 3, 4}},
      {"data ends without an end code", Header() + Frame(k4x1, "03 01 18 00") + ";", nullptr,
       {"Decoder bit buffer under-run"}, {1, 0, 0, 0}},
      {"surplus data after the last pixel", Header() + Frame("00 00 00 00 01 00 01 00", kGoodData) + ";", nullptr, {},
       {1}},
      {"stray byte after an extension", Header() + Hex("21 FE 01 41 00 77") + Frame(k4x1, kGoodData), nullptr,
       {"Invalid extension introducer", "Unknown GIF block type", "Invalid Image trailer"}, {}},
      {"unknown extension label", Header() + Hex("21 02 00") + Frame(k4x1, kGoodData), "Unknown extension type", {},
       {}},
      {"short graphic control extension", Header() + Hex("21 F9 04 05"), nullptr, {"Premature end of data"}, {}},
      {"application block size 3", Header() + Hex("21 FF 03 41 42 43 00"), "Unsupported Application Extension block size",
       {}, {}},
      {"loop sub-block too short", Header() + Hex("21 FF 0B") + "NETSCAPE2.0" + Hex("02 01 00 00"), "Invalid GIF data",
       {}, {}},
      {"screen above the pixel cap", Header("FF FF FF FF"), "Invalid image dimensions", {}, {}},
      {"frame above the pixel cap", Header() + Frame("00 00 00 00 20 4E 20 4E", kGoodData),
       "Invalid image dimensions", {}, {}},
      {"frame left + width past 65535", Header() + Frame("FF FF 00 00 04 00 01 00", kGoodData),
       "Invalid image dimensions", {}, {}},
      {"frame top + height past 65535", Header() + Frame("00 00 FF FF 04 00 01 00", kGoodData),
       "Invalid image dimensions", {}, {}},
      {"frame partly beyond the screen is cut", Header() + Frame("02 00 00 00 04 00 01 00", kGoodData) + ";", nullptr,
       {"Image exceeds Logical Screen size"}, {1, 2}},
      {"frame wholly beyond the screen keeps a pixel", Header() + Frame("09 00 00 00 04 00 01 00", kGoodData) + ";",
       nullptr, {"Image exceeds Logical Screen size"}, {1}},
      {"frame of width 0 takes the screen's size", Header() + Frame("00 00 00 00 00 00 05 00", kGoodData) + ";", nullptr,
       {"Image exceeds Logical Screen size"}, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WatchedImage w;
    if (c.error) {
      try {
        Load(w, c.bytes);
        ADD_FAILURE() << "loaded";
      } catch (const GIFException& e) {
        EXPECT_EQ(e.Message(), c.error);
      }
      continue;
    }
    // A fatal assertion inside the loop returns from the whole test, so a throw here also skips
    // every later case.
    ASSERT_NO_THROW(Load(w, c.bytes));
    // Vectors compare element by element, so an extra, missing or reordered warning fails; the
    // stray-byte case needs its three messages in that order.
    EXPECT_EQ(w.warnings, c.warnings);
    if (!c.first_pixels.empty()) {
      ASSERT_GE(w.image->Images().ItemCount(), 1);
      TGIFSubImage* frame = w.image->Images().SubImage(0);
      // Size is checked first so the vector built from Data() never reads past the frame; the
      // frame cut at left 2 must hold 2 bytes, not 4.
      ASSERT_EQ(frame->DataSize(), static_cast<int64_t>(c.first_pixels.size()));
      EXPECT_EQ(std::vector<uint8_t>(frame->Data(), frame->Data() + frame->DataSize()), c.first_pixels);
    }
  }
}

// The control block's packed byte 05 sets the transparency flag and its index byte 09 makes 9 the
// transparent index; pixels the data never reaches must then hold 9, where the same short data in
// the first test leaves 0.
TEST(GifBadFiles, MissingPixelsOfATransparentFrameHoldTheTransparentIndex) {
  struct Case {
    const char* name;
    std::string descriptor;  // bounds and packed flags
    std::string data;
    std::vector<uint8_t> pixels;  // row by row
  };
  const Case cases[] = {
      {"rows in order", k4x1 + " 00", "03 01 18 00", {1, 9, 9, 9}},
      // Stream order of 5 interlaced rows is 0, 4, 2, 1, 3: pixels 1, 2, 0
      // reach rows 0, 4 and 2.
      {"interlaced rows", "00 00 00 00 01 00 05 00 40", "03 02 18 02 00", {1, 9, 0, 9, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WatchedImage w;
    Load(w, Header("04 00 05 00") + Hex("21 F9 04 05 0A 00 09 00 2C " + c.descriptor + " " + c.data) + ";");
    TGIFSubImage* frame = w.image->Images().SubImage(0);
    EXPECT_TRUE(frame->Transparent());
    EXPECT_TRUE(w.image->HasTransparentFrame());
    EXPECT_EQ(std::vector<uint8_t>(frame->Data(), frame->Data() + frame->DataSize()), c.pixels);
    // The copy holds the same pixels.
    WatchedImage copy;
    Load(copy, Save(*w.image));
    TGIFSubImage* again = copy.image->Images().SubImage(0);
    EXPECT_EQ(std::vector<uint8_t>(again->Data(), again->Data() + again->DataSize()), c.pixels);
  }
}

// Save must rewrite odd but readable blocks in standard form, and giflib_reference::Decode of the
// copy must give one frame with pixels 1 to 4.
TEST(GifBadFiles, ResavedFilesReadBackInGiflib) {
  struct Case {
    const char* name;
    std::string blocks;   // between the header and the frame
    std::string written;  // what the copy holds in their place
  };
  // The control block of size 10 is written with size 4 and its first four fields; the plain text
  // block of stated size 0 is still read with its twelve grid bytes and written with size 0C, that
  // is 12.
  const Case cases[] = {
      {"graphic control block of size 10", "21 F9 0A 05 0A 00 03 01 02 03 04 05 06 00", "21 F9 04 05 0A 00 03 00"},
      // giflib takes the terminator of an empty extension for a block length.
      {"empty comment", "21 FE 00", "21 FE 01 00 00"},
      {"plain text block of size 0", "21 01 00 01 00 02 00 03 00 04 00 05 06 07 08 02 41 42 00",
       "21 01 0C 01 00 02 00 03 00 04 00 05 06 07 08 02 41 42 00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WatchedImage w;
    Load(w, Header() + Hex(c.blocks) + Frame(k4x1, kGoodData) + ";");
    std::string copy = Save(*w.image);
    // Searching for the block followed by 2C checks that it sits directly before the image
    // descriptor.
    EXPECT_NE(copy.find(Hex(c.written + " 2C")), std::string::npos) << ToHex(copy);
    giflib_reference::Picture reference = giflib_reference::Decode(copy);
    ASSERT_TRUE(reference.ok) << reference.error;
    ASSERT_EQ(reference.frames.size(), 1u);
    EXPECT_EQ(reference.frames[0].pixels, (std::vector<uint8_t>{1, 2, 3, 4}));
  }
}

// Pixels past their colour table show black. The table gets black entries
// up to the highest pixel, so a copy (as a cut file needs) keeps the pixels
// and every one lies inside the table giflib reads.
TEST(GifBadFiles, PixelsPastTheirTableGetBlackEntriesUpToThem) {
  // Packed byte 80 ahead of these six bytes gives a table of 2^(0+1) = 2 entries, black then
  // white, while the pixels reach 4, or 3 in the cut case.
  const std::string black_and_white = "00 00 00 FF FF FF ";
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> warnings;
    std::vector<uint8_t> pixels;
  } cases[] = {
      {"a global table of two", Hex("47 49 46 38 39 61 04 00 01 00 80 00 00 " + black_and_white) +
       Frame(k4x1, kGoodData) + ";", {}, {1, 2, 3, 4}},
      {"a local table of two", Header() + Hex("2C " + k4x1 + " 80 " + black_and_white + kGoodData) + ";", {},
       {1, 2, 3, 4}},
      {"a local table of two, cut off", Header() + Hex("2C " + k4x1 + " 80 " + black_and_white + "03 03 18 32"),
       {"Premature end of data"}, {1, 2, 3, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WatchedImage w;
    Load(w, c.bytes);
    EXPECT_EQ(w.warnings, c.warnings);
    TGIFSubImage& frame = *w.image->Images().SubImage(0);
    EXPECT_EQ(std::vector<uint8_t>(frame.Data(), frame.Data() + frame.DataSize()), c.pixels);
    // For pixels 1, 2, 3, 0 the highest is 3, so the table must grow to 4 entries; for 1, 2, 3, 4
    // it grows to 5.
    const int highest = *std::max_element(c.pixels.begin(), c.pixels.end());
    ASSERT_EQ(frame.ActiveColorMap().Count(), highest + 1);
    for (int x = 0; x < 4; ++x) {
      // Only index 1 is white; index 0 is the file's black and indices 2 and up are the added
      // black entries.
      EXPECT_EQ(frame.ActiveColorMap().ColorAt(c.pixels[x]), c.pixels[x] == 1 ? 0xFFFFFFu : 0u) << x;
      EXPECT_EQ(w.image->FirstFrameBitmap()->Pixel(x, 0), c.pixels[x] == 1 ? clWhite : clBlack) << x;
    }
    const giflib_reference::Picture copy = giflib_reference::Decode(Save(*w.image));
    ASSERT_TRUE(copy.ok) << copy.error;
    EXPECT_EQ(copy.frames.at(0).pixels, c.pixels);
    // More colours than the highest pixel means every index lies inside the table written to the
    // copy.
    EXPECT_GT(copy.frames.at(0).colors, highest);
  }
}

TEST(GifBadFiles, LoadFailuresFromAFileNameIt) {
  testing_support::TempDir dir;
  std::string path = dir.File("broken.gif");
  WriteFileBytes(path, Header() + Hex("21 02 00"));
  TGIFImage image;
  try {
    image.LoadFromFile(path);
    FAIL() << "loaded";
  } catch (const GIFException& e) {
    EXPECT_EQ(e.Message(), "Cannot read the picture \"" + path + "\": Unknown extension type");
  }
}

TEST(GifBadFiles, ManyHugeFramesStayWithinFourTimesTheCap) {
  // A cap of 2^16 = 65536 pixels; the 256 x 256 screen (00 01 little-endian is 256) is exactly at
  // it, so the screen alone passes.
  SetGIFMaximumPixels(1 << 16);
  std::string bytes = Header("00 01 00 01");
  // Five frames of 256 x 256, each at the cap alone; together they hold 327,680 pixels, more than
  // 4 x 65536 = 262,144, so the load must fail though no single frame exceeds the cap.
  for (int i = 0; i < 5; ++i) bytes += Frame("00 00 00 00 00 01 00 01", "03 01 18 00");
  WatchedImage w;
  try {
    Load(w, bytes + ";");
    ADD_FAILURE() << "loaded";
  } catch (const GIFException& e) {
    EXPECT_EQ(e.Message(), "Invalid image dimensions");
  }
  // The exception is caught above, so this runs whether or not the load threw, and later tests in
  // the process load under a cap of 2^28.
  SetGIFMaximumPixels(int64_t{1} << 28);
}
