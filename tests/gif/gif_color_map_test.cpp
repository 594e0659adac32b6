/*
 * Exercises TGIFColorMap through a header's global table and frames' local tables: capacity and
 * overflow, lookups of bad indices and duplicate colours, SortByUse rewriting a frame's pixels and
 * dropping unused entries, and colours passed to and from palettes and 8-bit bitmaps. Colours are
 * held as 0xBBGGRR: palette red 40, green 50, blue 60 reads back as 0x3C3228.
 */
#include <gtest/gtest.h>

#include "gif/gif_exception.h"
#include "gif/gif_image.h"
#include "platform/graphics/bitmap.h"
#include "tests/gif/gif_test_support.h"

using namespace gif_testing;

TEST(GifColorMap, AppendFindRemoveAndLookUp) {
  WatchedImage w;
  TGIFColorMap& table = w.image->Header().ColorMap();
  // An empty table throws on any index, while an out-of-range index into a filled table only
  // warns.
  EXPECT_THROW(table.ColorAt(0), GIFException);
  for (int i = 0; i < 256; ++i) table.Append(static_cast<uint32_t>(i));
  EXPECT_EQ(table.Capacity(), 256);
  try {
    table.Append(1);
    FAIL();
  } catch (const GIFException& e) {
    EXPECT_EQ(e.Message(), "Color table overflow");
  }
  table.Reset();
  table.Append(0x112233);
  // Capacity is not the count: after Reset, one entry gives a capacity of 16, where 256 entries
  // gave 256.
  EXPECT_EQ(table.Capacity(), 16);
  table.Append(0x445566);
  table.Append(0x112233);
  EXPECT_EQ(table.FindColor(0x112233), 2);  // unsorted: from the back
  EXPECT_EQ(table.ColorAt(7), 0x112233u);   // warns and takes entry 0
  EXPECT_EQ(w.warnings, std::vector<std::string>{"Invalid color index"});
  // With three entries, index 3 is past the end, and RemoveAt throws instead of warning.
  EXPECT_THROW(table.RemoveAt(3), GIFException);
  table.RemoveAt(0);
  EXPECT_EQ(table.Count(), 2);
  EXPECT_EQ(table.ColorAt(0), 0x445566u);
}

TEST(GifColorMap, SortByUse) {
  struct Case {
    std::vector<uint8_t> pixels;
    int colors;
    std::vector<uint8_t> sorted_pixels;
    int count_after;
  };
  const Case cases[] = {
      {{0, 0, 0, 1, 1, 2}, 3, {0, 0, 0, 1, 1, 2}, 3},  // already in order: nothing moves
      {{2, 2, 2, 0, 1, 1}, 4, {0, 0, 0, 2, 1, 1}, 3},  // colour 3 unused: dropped
  };
  // Entries are ordered by falling use: in {2,2,2,0,1,1} colour 2 (three uses) becomes 0, colour 1
  // (two) stays 1 and colour 0 (one) becomes 2, giving {0,0,0,2,1,1}.
  for (const Case& c : cases) {
    TGIFImage image;
    TGIFSubImage& frame = AddFrame(image, static_cast<int>(c.pixels.size()), 1, c.pixels, c.colors);
    uint32_t colour_of_first = frame.ColorMap().ColorAt(c.pixels[0]);
    EXPECT_TRUE(frame.ColorMap().SortByUse());
    EXPECT_TRUE(frame.ColorMap().Sorted());
    EXPECT_EQ(std::vector<uint8_t>(frame.Data(), frame.Data() + frame.DataSize()), c.sorted_pixels);
    EXPECT_EQ(frame.ColorMap().Count(), c.count_after);
    EXPECT_EQ(frame.ColorMap().ColorAt(0), colour_of_first);
    EXPECT_EQ(Save(image).substr(0, 6), "GIF89a");  // a sorted table needs 89a
  }
  // A colour stored twice: the later index when unsorted, the earlier once sorted.
  TGIFImage image;
  TGIFSubImage& frame = AddFrame(image, 6, 1, {0, 2, 2, 1, 1, 1}, 2);
  frame.ColorMap().Append(0);  // black again, as entry 2
  EXPECT_EQ(frame.ColorMap().FindColor(0), 2);
  frame.ColorMap().SortByUse();  // white, black (twice used), black
  EXPECT_EQ(frame.ColorMap().Count(), 3);
  EXPECT_EQ(frame.ColorMap().FindColor(0), 1);
}

TEST(GifColorMap, PalettesAndBitmapColoursInAndOut) {
  WatchedImage w;
  TGIFColorMap& table = w.image->Header().ColorMap();
  EXPECT_TRUE(table.MakePalette().empty());
  table.TakePalette({{10, 20, 30, 0}, {40, 50, 60, 1}});
  EXPECT_EQ(table.ColorAt(1), 0x3C3228u);
  TPalette palette = table.MakePalette();
  ASSERT_EQ(palette.size(), 2u);
  EXPECT_EQ(palette[0], (TPaletteEntry{10, 20, 30, PC_NOCOLLAPSE}));

  TBitmap bitmap;
  bitmap.SetPixelFormat(pf8bit);
  std::vector<TRGBQuad> colors(300);
  colors[2] = {1, 2, 3, 0};  // blue, green, red
  bitmap.SetPalette(colors);
  table.TakeDIBSectionColors(bitmap);
  // The bitmap may keep fewer than 300 entries, and the table takes at most 256.
  EXPECT_EQ(table.Count(), std::min<int>(256, static_cast<int>(bitmap.Palette().size())));
  // TRGBQuad holds blue 1, green 2, red 3, which the table stores as 0x010203, with blue in the
  // high byte.
  EXPECT_EQ(table.ColorAt(2), 0x010203u);
}
