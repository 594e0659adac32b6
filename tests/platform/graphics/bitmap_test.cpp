/*
 * Tests the in-memory bitmap: its row layout per pixel format, pixel reads and writes, resizing
 * and format conversion, size limits, buffer replacement, deep assignment, transparency defaults
 * and the reuse of large pixel blocks. Formats are covered by a parameterised suite, and each case
 * is checked through Pixel and ScanLine so both the colour view and the raw byte layout are pinned
 * down.
 */
#include "platform/graphics/bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/exceptions.h"

namespace {

// One pixel format with its bits per pixel, padded row length for a width of 5 and palette entry
// count.
struct LayoutCase {
  TPixelFormat format;
  int bits;
  int row_bytes_for_5;
  size_t palette_size;
};

class BitmapLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(BitmapLayout, RowsArePaddedTopDownAndPixelsReadBack) {
  const LayoutCase c = GetParam();
  TBitmap b;
  b.SetPixelFormat(c.format);
  b.SetSize(5, 3);
  EXPECT_EQ(b.BitsPerPixel(), c.bits);
  EXPECT_EQ(b.BytesPerRow(), c.row_bytes_for_5);
  // Rows are exactly BytesPerRow apart, e.g. 5 pixels at 24 bits are 15 bytes padded to 16.
  EXPECT_EQ(b.ScanLine(1) - b.ScanLine(0), c.row_bytes_for_5);
  EXPECT_EQ(b.Palette().size(), c.palette_size);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(b.Pixel(x, y), clWhite) << x << "," << y;
  // Black and white exist in every format; neighbours must not disturb each other.
  b.SetPixel(1, 0, clBlack);
  b.SetPixel(4, 2, clBlack);
  EXPECT_EQ(b.Pixel(0, 0), clWhite);
  EXPECT_EQ(b.Pixel(1, 0), clBlack);
  EXPECT_EQ(b.Pixel(2, 0), clWhite);
  EXPECT_EQ(b.Pixel(4, 2), clBlack);
  EXPECT_EQ(b.Pixel(3, 2), clWhite);
  // Reads outside the picture give clNone rather than failing.
  EXPECT_EQ(b.Pixel(5, 0), clNone);
  EXPECT_EQ(b.Pixel(0, -1), clNone);
  b.SetPixel(7, 7, clBlack);  // ignored
  // Row 3 of a 3-row bitmap is out of range and throws.
  EXPECT_THROW(b.ScanLine(3), EInvalidGraphic);
}

INSTANTIATE_TEST_SUITE_P(Formats, BitmapLayout,
                         ::testing::Values(LayoutCase{pf1bit, 1, 4, 2}, LayoutCase{pf4bit, 4, 4, 16},
                                           LayoutCase{pf8bit, 8, 8, 256},
                                           LayoutCase{pf24bit, 24, 16, 0},
                                           LayoutCase{pf32bit, 32, 20, 0},
                                           LayoutCase{pfDevice, 24, 16, 0}));

TEST(Bitmap, TwentyFourBitPixelsAreBlueGreenRed) {
  TBitmap b;
  EXPECT_EQ(b.PixelFormat(), pfDevice);
  EXPECT_TRUE(b.Empty());
  b.SetPixelFormat(pf24bit);
  b.SetSize(3, 2);
  b.SetPixel(1, 1, RGB(10, 20, 30));
  uint8_t* row = b.ScanLine(1);
  // Pixel 1 occupies bytes 3 to 5, stored blue, green, red.
  EXPECT_EQ(row[3], 30);
  EXPECT_EQ(row[4], 20);
  EXPECT_EQ(row[5], 10);
  row[0] = 1;  // blue
  // The row starts white, so changing only the blue byte of pixel 0 leaves red and green at 0xFF.
  EXPECT_EQ(b.Pixel(0, 1), RGB(0xFF, 0xFF, 1));
}

TEST(Bitmap, ResizingKeepsTheOverlapAndConvertingKeepsColours) {
  TBitmap b;
  b.SetPixelFormat(pf24bit);
  b.SetSize(4, 4);
  b.SetPixel(0, 0, clRed);
  b.SetPixel(3, 3, clBlue);
  b.SetWidth(2);
  b.SetHeight(6);
  EXPECT_EQ(b.Width(), 2);
  EXPECT_EQ(b.Height(), 6);
  EXPECT_EQ(b.Pixel(0, 0), clRed);
  // Shrinking to width 2 drops the blue pixel at (3, 3), and the two added rows come out white.
  EXPECT_EQ(b.Pixel(1, 5), clWhite);

  b.SetPixel(1, 1, clLime);
  b.SetPixelFormat(pf4bit);  // standard colours are in the 16-colour table
  EXPECT_EQ(b.Pixel(0, 0), clRed);
  EXPECT_EQ(b.Pixel(1, 1), clLime);
  b.SetPixel(1, 2, RGB(250, 5, 5));  // nearest palette colour
  EXPECT_EQ(b.Pixel(1, 2), clRed);
  b.SetPixelFormat(pf32bit);
  EXPECT_EQ(b.Pixel(1, 1), clLime);
  b.SetPixelFormat(pf1bit);
  EXPECT_TRUE(b.Monochrome());
  // Only black and white survive in one bit, and the added white row stays white.
  EXPECT_EQ(b.Pixel(0, 5), clWhite);
}

TEST(Bitmap, AbsurdOrNegativeSizesAreRefusedAndLeaveTheBitmapAlone) {
  TBitmap b;
  b.SetSize(2, 2);
  EXPECT_THROW(b.SetSize(100000, 100000), EOutOfResources);
  EXPECT_THROW(b.SetSize(-1, 5), EOutOfResources);
  EXPECT_EQ(b.Width(), 2);
  EXPECT_EQ(b.Height(), 2);
  EXPECT_FALSE(BitmapSizeAllowed(100000, 100000, 24));
  // 100000 × 100000 at 3 bytes is 30 GB and refused; 4000 × 3000 at 4 bytes is 48 MB and allowed.
  EXPECT_TRUE(BitmapSizeAllowed(4000, 3000, 32));
}

TEST(Bitmap, ReplaceTakesOnlyABufferOfTheExactSize) {
  // 5 x 3 pixels: rows of 16 bytes at 24 bits, 4 at 4 bits.
  const struct {
    int width, height;
    TPixelFormat format;
    size_t bytes;
    bool taken;
  } cases[] = {
      {5, 3, pf24bit, 48, true}, {5, 3, pf24bit, 47, false}, {5, 3, pf24bit, 45, false},
      {5, 3, pf24bit, 49, false}, {5, 3, pf4bit, 12, true},   {5, 3, pf4bit, 48, false},
      {0, 0, pf8bit, 0, true},   {-5, 3, pf24bit, 0, false},  {100000, 100000, pf24bit, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", " + std::to_string(c.bytes) +
                 " bytes");
    TBitmap b;
    b.SetSize(2, 2);
    PixelBuffer pixels(c.bytes, PixelBuffer::kZeroed);
    if (c.taken) {
      // Indexed formats get a full palette of 2^bits entries: 16 at 4 bits, 256 at 8.
      const size_t colours = BitsOf(c.format) <= 8 ? size_t{1} << BitsOf(c.format) : 0;
      b.Replace(c.width, c.height, c.format, std::move(pixels), std::vector<TRGBQuad>(colours));
      EXPECT_EQ(b.Width(), c.width);
      EXPECT_EQ(b.PixelFormat(), c.format);
      continue;
    }
    // A refused replacement must leave the earlier 2 × 2 white bitmap untouched.
    EXPECT_THROW(b.Replace(c.width, c.height, c.format, std::move(pixels), {}), Exception);
    EXPECT_EQ(b.Width(), 2);
    EXPECT_EQ(b.Height(), 2);
    EXPECT_EQ(b.Pixel(1, 1), clWhite);
  }
}

// A graphic class the bitmap has no conversion for, used to trigger the refusal in Assign.
class OtherGraphic : public TGraphic {
 public:
  const char* ClassName() const override { return "TOther"; }
  bool Empty() const override { return true; }
  int Width() const override { return 0; }
  int Height() const override { return 0; }
  void SetWidth(int) override {}
  void SetHeight(int) override {}
  void LoadFromStream(TStream&) override {}
  void SaveToStream(TStream&) override {}
  void Draw(TCanvas&, const TRect&) override {}
};

TEST(Bitmap, AssignCopiesDeeplyAndRefusesStrangers) {
  TBitmap a;
  a.SetPixelFormat(pf8bit);
  a.SetSize(3, 3);
  a.SetPixel(2, 2, clYellow);
  a.SetTransparent(true);
  a.SetTransparentColor(clYellow);
  int changes = 0;
  TBitmap b;
  b.OnChange = [&](TGraphic&) { ++changes; };
  b.Assign(a);
  EXPECT_GT(changes, 0);
  // Changing the source after Assign must not show in the copy, so the pixels were copied, not
  // shared.
  a.SetPixel(2, 2, clBlack);
  EXPECT_EQ(b.PixelFormat(), pf8bit);
  EXPECT_EQ(b.Pixel(2, 2), clYellow);
  EXPECT_TRUE(b.Transparent());
  EXPECT_EQ(b.TransparentColor(), clYellow);
  OtherGraphic other;
  try {
    b.Assign(other);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TOther to a TBitmap");
  }
}

TEST(Bitmap, TransparentColorDefaultsToTheBottomLeftPixel) {
  TBitmap b;
  b.SetSize(2, 3);
  b.SetPixel(0, 2, clAqua);
  EXPECT_EQ(b.TransparentMode(), tmAuto);
  // In automatic mode the colour is the bottom-left pixel, (0, Height − 1) = (0, 2) here.
  EXPECT_EQ(b.TransparentColor(), clAqua);
  b.SetTransparentColor(clRed);
  EXPECT_EQ(b.TransparentMode(), tmFixed);
  EXPECT_EQ(b.TransparentColor(), clRed);
  // Returning to automatic mode drops the fixed red and reads the pixel again.
  b.SetTransparentMode(tmAuto);
  EXPECT_EQ(b.TransparentColor(), clAqua);
}

// The large block kept from a freed picture serves the next one only when
// it holds all of it: a zeroed block has exactly the bytes it was asked for.
TEST(PixelBuffer, AKeptBlockServesOnlyPicturesItHolds) {
  const size_t asked = (size_t{27} << 20) - 12345;  // not a multiple of the huge page
  // Both fill modes of the freed block are tried, since a kept block may have come from either.
  for (PixelBuffer::Fill first : {PixelBuffer::kZeroed, PixelBuffer::kUninitialised}) {
    { PixelBuffer freed(asked, first); }
    // This request is 12000 bytes larger than the freed block, so that block cannot hold it.
    PixelBuffer next(asked + 12000, PixelBuffer::kUninitialised);
    std::fill(next.data(), next.data() + next.size(), 0x5A);  // every byte its own
    // Filling every byte and reading the last touches the end of the buffer, beyond the freed
    // block's size.
    EXPECT_EQ(next[next.size() - 1], 0x5A);
  }
}

}  // namespace
