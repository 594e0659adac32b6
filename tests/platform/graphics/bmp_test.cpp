#include <algorithm>

#include <gtest/gtest.h>

#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/graphics/bitmap.h"
#include "tests/platform/graphics/pixmap_files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tools.h"

using testing_support::RunTool;
using testing_support::TempDir;

namespace {

// A picture that uses every standard colour, so indexed formats keep it exactly.
void MakeColourful(TBitmap& b, TPixelFormat format, int w, int h) {
  const TColor colours[] = {clBlack, clWhite, clRed, clLime, clBlue, clYellow, clAqua, clGray};
  const int count = format == pf1bit ? 2 : 8;
  b.SetPixelFormat(format);
  b.SetSize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, colours[(x * 3 + y * 5 + x * y) % count]);
}

TEST(BmpFiles, OwnFilesRoundTripAndImageMagickSeesTheSamePixels) {
  REQUIRE_TOOL("compare");
  TempDir dir;
  for (TPixelFormat f : {pf1bit, pf4bit, pf8bit, pf24bit, pf32bit}) {
    SCOPED_TRACE(BitsOf(f));
    TBitmap b;
    MakeColourful(b, f, 13, 7);  // odd width: every row is padded
    b.SaveToFile(dir.File("a.bmp"));
    TBitmap back;
    back.LoadFromFile(dir.File("a.bmp"));
    EXPECT_EQ(back.PixelFormat(), f);
    EXPECT_EQ(back.Palette(), b.Palette());
    EXPECT_EQ(RgbSamples(back), RgbSamples(b));
    WritePpm(b, dir.File("a.ppm"));
    const auto r = RunTool({"compare", "-metric", "AE", dir.File("a.bmp"), dir.File("a.ppm"),
                            "null:"});
    EXPECT_EQ(r.output, "0") << r.output;
  }
}

TEST(BmpFiles, ImageMagickFilesReadWithTheRightPixels) {
  REQUIRE_TOOL("convert");
  TempDir dir;
  struct Case {
    const char* name;
    std::vector<std::string> options;
    const char* writer;  // BMP3: the 40-byte header, BMP: the long header
    TPixelFormat format;
  } cases[] = {
      {"t24.bmp", {"-type", "TrueColor"}, "BMP3:", pf24bit},
      {"p8.bmp", {"-type", "Palette"}, "BMP3:", pf8bit},
      {"p4.bmp", {"-colors", "9", "-type", "Palette"}, "BMP3:", pf4bit},
      {"rle8.bmp", {"-type", "Palette", "-compress", "RLE"}, "BMP3:", pf8bit},
      {"v5.bmp", {"-type", "TrueColor"}, "BMP:", pf24bit},
      {"v5a.bmp", {"-type", "TrueColorAlpha"}, "BMP:", pf32bit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> argv = {"convert", "-size", "37x41", "gradient:red-blue",
                                     "-fill", "yellow", "-draw", "rectangle 3,2 9,6"};
    argv.insert(argv.end(), c.options.begin(), c.options.end());
    argv.push_back(c.writer + dir.File(c.name));
    ASSERT_EQ(RunTool(argv).exit_code, 0);
    ASSERT_EQ(RunTool({"convert", dir.File(c.name), "-depth", "8", dir.File("ref.ppm")}).exit_code, 0);
    TBitmap b;
    b.LoadFromFile(dir.File(c.name));
    EXPECT_EQ(b.PixelFormat(), c.format);
    const Pixmap ref = ReadPnm(dir.File("ref.ppm"));
    ASSERT_EQ(b.Width(), ref.width);
    ASSERT_EQ(b.Height(), ref.height);
    EXPECT_EQ(RgbSamples(b), ref.samples);
  }
}

// Builds a BMP file by hand: header, colour table and pixel bytes.
std::string HandMade(int width, int height, int bits, int compression,
                     const std::string& palette, const std::string& pixels) {
  auto le = [](uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
  };
  const uint32_t offset = 54 + static_cast<uint32_t>(palette.size());
  return "BM" + le(offset + static_cast<uint32_t>(pixels.size()), 4) + le(0, 4) + le(offset, 4) +
         le(40, 4) + le(static_cast<uint32_t>(width), 4) + le(static_cast<uint32_t>(height), 4) +
         le(1, 2) + le(static_cast<uint32_t>(bits), 2) + le(static_cast<uint32_t>(compression), 4) +
         le(static_cast<uint32_t>(pixels.size()), 4) + le(0, 4) + le(0, 4) +
         le(static_cast<uint32_t>(palette.size() / 4), 4) + le(0, 4) + palette + pixels;
}

const std::string kTwoColours("\0\0\0\0\xFF\xFF\xFF\0\0\0\xFF\0", 12);  // black, white, red

std::string LittleEndian(uint32_t v, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return s;
}

// A bit-field BMP with an info header of `info_size` bytes (40 or more): the
// three masks sit at file offset 54, inside the header when it is long
// enough, else right after it.
std::string BitFields(uint32_t info_size, int width, int height, int bits,
                      const uint32_t (&masks)[3], const std::string& pixels) {
  std::string info = LittleEndian(info_size, 4) + LittleEndian(static_cast<uint32_t>(width), 4) +
                     LittleEndian(static_cast<uint32_t>(height), 4) + LittleEndian(1, 2) +
                     LittleEndian(static_cast<uint32_t>(bits), 2) + LittleEndian(3, 4) +
                     std::string(20, '\0');
  info.resize(std::max<size_t>(info_size, 52), '\0');
  for (int i = 0; i < 3; ++i) info.replace(40 + 4 * i, 4, LittleEndian(masks[i], 4));
  const uint32_t offset = 14 + static_cast<uint32_t>(info.size());
  return "BM" + LittleEndian(offset + static_cast<uint32_t>(pixels.size()), 4) +
         LittleEndian(0, 4) + LittleEndian(offset, 4) + info + pixels;
}

// Frees a dirty buffer of `size` bytes, so that a reader whose new buffer
// reuses it and leaves bytes unwritten shows them.
void LeaveDirtyMemory(size_t size) {
  PixelBuffer dirty(size, PixelBuffer::kUninitialised);
  std::fill(dirty.data(), dirty.data() + size, 0xAB);
}

TEST(BmpFiles, RunLengthsAndTopDownRowsDecode) {
  TempDir dir;
  // RLE4, 5 x 2: bottom row "run of 5 alternating 1,2", top row delta then literal.
  const std::string rle4("\x05\x12\x00\x00"          // bottom: 1 2 1 2 1, end of line
                         "\x00\x02\x01\x00"          // delta: one to the right
                         "\x00\x03\x20\x10"          // literal 2 0 1 (padded to a word)
                         "\x00\x01", 14);            // end of bitmap
  WriteFileBytes(dir.File("rle4.bmp"), HandMade(5, 2, 4, 2, kTwoColours, rle4));
  TBitmap b;
  b.LoadFromFile(dir.File("rle4.bmp"));
  const TColor W = clWhite, R = clRed, K = clBlack;
  const std::vector<TColor> expected = {K, R, K, W, K, W, R, W, R, W};
  std::vector<TColor> got;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 5; ++x) got.push_back(b.Pixel(x, y));
  EXPECT_EQ(got, expected);

  // Top-down 24-bit (negative height): the first stored row is the top row.
  std::string rows("\x00\x00\xFF\x00\xFF\x00\x00\x00"   // red, green + padding
                   "\xFF\x00\x00\xFF\xFF\xFF\x00\x00", 16);  // blue, white
  WriteFileBytes(dir.File("td.bmp"), HandMade(2, -2, 24, 0, "", rows));
  b.LoadFromFile(dir.File("td.bmp"));
  EXPECT_EQ(b.Pixel(0, 0), clRed);
  EXPECT_EQ(b.Pixel(1, 0), clLime);
  EXPECT_EQ(b.Pixel(0, 1), clBlue);
  EXPECT_EQ(b.Pixel(1, 1), clWhite);
}

// A run-length file of a few bytes may claim the largest picture allowed;
// the pixels its runs do not reach are colour 0.
TEST(BmpFiles, TinyRunLengthFileOfAHugePictureLoads) {
  TempDir dir;
  const std::string runs("\x05\x01"          // bottom row: five pixels of colour 1
                         "\x00\x02\x0A\x64"  // ten to the right, a hundred rows up
                         "\x03\x01"          // three more
                         "\x00\x01", 10);    // end of bitmap
  WriteFileBytes(dir.File("huge.bmp"), HandMade(32768, 32768, 8, 1, kTwoColours, runs));
  TBitmap b;
  b.LoadFromFile(dir.File("huge.bmp"));
  ASSERT_EQ(b.Width(), 32768);
  ASSERT_EQ(b.Height(), 32768);
  const int bottom = 32767;
  const struct {
    int x, y;
    TColor colour;
  } probes[] = {{0, bottom, clWhite},       {4, bottom, clWhite},       {5, bottom, clBlack},
                {15, bottom - 100, clWhite}, {17, bottom - 100, clWhite}, {18, bottom - 100, clBlack},
                {14, bottom - 100, clBlack}, {0, 0, clBlack},            {32767, 16000, clBlack}};
  for (const auto& p : probes) EXPECT_EQ(b.Pixel(p.x, p.y), p.colour) << p.x << ", " << p.y;
}

// A 70-byte file of an 8-bit row of 800,000,000 pixels: byte offsets
// pass what an int holds once a pixel is three bytes wide, in reading,
// writing and drawing pixels.
TEST(BmpFiles, ARowWiderThanAnIntOffsetReadsWritesAndDraws) {
  TempDir dir;
  const std::string runs("\x02\x01\x00\x01", 4);  // two pixels of colour 1, end of bitmap
  WriteFileBytes(dir.File("wide.bmp"), HandMade(800000000, 1, 8, 1, kTwoColours, runs));
  TBitmap b;
  b.LoadFromFile(dir.File("wide.bmp"));
  ASSERT_EQ(b.Width(), 800000000);
  b.SetPixel(700000000, 0, clRed);
  b.SetPixel(799999999, 0, clWhite);
  EXPECT_EQ(b.Pixel(1, 0), clWhite);
  EXPECT_EQ(b.Pixel(2, 0), clBlack);
  EXPECT_EQ(b.Pixel(700000000, 0), clRed);
  EXPECT_EQ(b.Pixel(799999999, 0), clWhite);
  std::vector<uint8_t> bgr(6);
  b.ReadColumnsBGR(0, {799999999, 700000000}, bgr.data());
  EXPECT_EQ(bgr, (std::vector<uint8_t>{255, 255, 255, 0, 0, 255}));
  // Four target pixels sample columns 100, 300, 500 and 700 million.
  TBitmap drawn;
  drawn.SetPixelFormat(pf24bit);
  drawn.SetSize(4, 1);
  drawn.Canvas().StretchDraw(Rect(0, 0, 4, 1), b);
  EXPECT_EQ(RgbSamples(drawn), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0}));
}

// Masked pixels are converted one by one; the row padding and the unused
// fourth byte are cleared, so a saved copy holds no stray bytes.
TEST(BmpFiles, BitFieldPixelsConvertWithClearedPadding) {
  TempDir dir;
  const TColor R = clRed, G = clLime, B = clBlue, W = clWhite, K = clBlack, Y = clYellow;
  const struct {
    const char* name;
    uint32_t info_size;
    int bits;
    uint32_t masks[3];
    std::string pixels;  // 3 x 2, bottom row first, rows padded to 4 bytes
    TPixelFormat format;
  } cases[] = {
      {"565, header then masks", 40, 16, {0xF800, 0x07E0, 0x001F},
       std::string("\x00\xF8\xE0\x07\x1F\x00\x00\x00"
                   "\xFF\xFF\x00\x00\xE0\xFF\x00\x00", 16),
       pf24bit},
      {"555 in a long header", 56, 16, {0x7C00, 0x03E0, 0x001F},
       std::string("\x00\x7C\xE0\x03\x1F\x00\x00\x00"
                   "\xFF\x7F\x00\x00\xE0\x7F\x00\x00", 16),
       pf24bit},
      {"32 bits, red lowest", 108, 32, {0x0000FF, 0x00FF00, 0xFF0000},
       std::string("\xFF\0\0\x77\0\xFF\0\x77\0\0\xFF\x77"
                   "\xFF\xFF\xFF\x77\0\0\0\x77\xFF\xFF\0\x77", 24),
       pf32bit},
  };
  const std::vector<TColor> expected = {W, K, Y, R, G, B};  // top row first
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File("masked.bmp");
    WriteFileBytes(path, BitFields(c.info_size, 3, 2, c.bits, c.masks, c.pixels));
    LeaveDirtyMemory(static_cast<size_t>(BitmapRowBytes(3, BitsOf(c.format)) * 2));
    TBitmap b;
    b.LoadFromFile(path);
    ASSERT_EQ(b.PixelFormat(), c.format);
    std::vector<TColor> got;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) got.push_back(b.Pixel(x, y));
    EXPECT_EQ(got, expected);
    for (int y = 0; y < 2; ++y) {
      const uint8_t* row = b.ScanLine(y);
      if (c.format == pf24bit) {
        EXPECT_EQ(row[9], 0);
        EXPECT_EQ(row[10], 0);
        EXPECT_EQ(row[11], 0);
      } else {
        for (int x = 0; x < 3; ++x) EXPECT_EQ(row[x * 4 + 3], 0);
      }
    }
  }
}

TEST(BmpFiles, BadFilesRaiseNamingTheFileAndLeaveTheBitmapAlone) {
  TempDir dir;
  TBitmap good;
  MakeColourful(good, pf24bit, 20, 10);
  TMemoryStream whole;
  good.SaveToStream(whole);
  const std::string bytes = whole.Bytes();
  const std::string rle8_cut("\x03\x01\x00\x05\x01", 5);
  const std::pair<const char*, std::string> cases[] = {
      {"truncated", bytes.substr(0, bytes.size() / 2)},
      {"header only", bytes.substr(0, 30)},
      {"not a bitmap", "GIF89a and more bytes than a header"},
      {"huge", HandMade(100000, 100000, 24, 0, "", std::string(64, '\0'))},
      {"negative width", HandMade(-5, 5, 24, 0, "", std::string(64, '\0'))},
      {"zero height", HandMade(5, 0, 24, 0, "", "")},
      {"odd depth", HandMade(5, 5, 7, 0, "", std::string(64, '\0'))},
      {"rle8 cut", HandMade(5, 5, 8, 1, kTwoColours, rle8_cut)},
      {"rle on 24 bits", HandMade(5, 5, 24, 1, "", std::string(64, '\0'))},
  };
  std::vector<std::pair<std::string, std::string>> all(std::begin(cases), std::end(cases));
  // Headers of 41 to 51 bytes hold only part of the masks; the file ends
  // right after the header.
  for (uint32_t info_size : {41u, 44u, 48u, 51u}) {
    const uint32_t masks[3] = {0xF800, 0x07E0, 0x001F};
    all.emplace_back("bit fields, header of " + std::to_string(info_size) + " bytes",
                     BitFields(info_size, 2, 2, 16, masks, "").substr(0, 14 + info_size));
  }
  all.emplace_back("bit fields, masks cut", BitFields(40, 2, 2, 16, {0xF800, 0x07E0, 0x001F}, "")
                                                .substr(0, 60));
  for (const auto& [name, data] : all) {
    SCOPED_TRACE(name);
    const std::string path = dir.File(name + ".bmp");
    WriteFileBytes(path, data);
    TBitmap b;
    MakeColourful(b, pf8bit, 3, 3);
    const auto before = RgbSamples(b);
    try {
      b.LoadFromFile(path);
      ADD_FAILURE() << "no exception";
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(e.Message().find(path), std::string::npos) << e.Message();
    }
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(RgbSamples(b), before);
  }
}

}  // namespace
