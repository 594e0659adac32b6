/*
 * Tests QuantizeBitmap, which reduces a bitmap to 8-bit indices by a reduction method and a dither
 * kind, or copies it as 24 bits for rdKeep. It also tests OctreePalette, MapIndicesToWebCube and
 * the DIB reader and writer. Helpers build bitmaps pixel by pixel from a colour function, with
 * random pictures seeded so every run sees the same pixels. Results are read both as raw indices
 * and as mapped colours. The source's own pixel format is checked where the call must leave it
 * alone.
 */
#include "gif/colour_reduction.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <string>

#include "gif/fixed_palettes.h"
#include "gif/gif_exception.h"

namespace {

// The format is set before the size, and every pixel is then written through SetPixel with the
// callback's colour for (x, y).
std::unique_ptr<TBitmap> MakeBitmap(int width, int height, TPixelFormat format,
                                     const std::function<TColor(int, int)>& color) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(format);
  bitmap->SetSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bitmap->SetPixel(x, y, color(x, y));
  return bitmap;
}

std::unique_ptr<TBitmap> RandomBitmap(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  return MakeBitmap(width, height, pf24bit, [&](int, int) {
    // Masking keeps the 24 colour bits.
    return static_cast<TColor>(random() & 0xFFFFFF);
  });
}

// Reads the raw byte of row y, which is a palette index only in an 8-bit bitmap; Pixel gives the
// colour it maps to.
uint8_t IndexAt(TBitmap& bitmap, int x, int y) { return bitmap.ScanLine(y)[x]; }

TEST(QuantizeBitmap, WebCubeMapsToTheCubesLevels) {
  struct Case {
    TColor color;
    int index;
    TColor mapped;
  };
  const Case cases[] = {
      {RGB(255, 0, 0), 180, RGB(255, 0, 0)},
      {RGB(47, 48, 98), 7, RGB(0, 51, 51)},
      {RGB(255, 255, 255), 215, RGB(255, 255, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    auto source = MakeBitmap(3, 2, pf24bit, [&](int, int) { return c.color; });
    auto result = QuantizeBitmap(*source, rdWebCube, dkNearest);
    ASSERT_EQ(result->PixelFormat(), pf8bit);
    ASSERT_EQ(result->Width(), 3);
    ASSERT_EQ(result->Height(), 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(IndexAt(*result, x, y), c.index);
        EXPECT_EQ(result->Pixel(x, y), c.mapped);
      }
  }
}

// The colours a reduction method may produce, as palette indices.
int ColourCount(TGIFReductionMethod method, int bits) {
  switch (method) {
    case rdSystem20: return 20;
    case rdGray4: return 4;
    case rdBlackWhite: return 2;
    case rdWebCube: return 216;
    case rdOctree: return 1 << bits;
    // Any method not listed here, rdGivenPalette among them, is bounded by the full table of 256.
    default: return 256;
  }
}

TEST(QuantizeBitmap, EveryMethodAndDitherGivesIndicesInsideItsPalette) {
  auto photo = RandomBitmap(37, 23, 5);
  const TPalette given = {{10, 20, 30, 0}, {200, 100, 50, 0}, {0, 0, 0, 0}};
  // The loops rely on the methods running contiguously from rdSystem20 to rdGivenPalette and the
  // dither kinds from dkNearest to dkBurkes.
  for (int m = rdSystem20; m <= rdGivenPalette; ++m) {
    for (int d = dkNearest; d <= dkBurkes; ++d) {
      const auto method = static_cast<TGIFReductionMethod>(m);
      const int bits = 3;
      SCOPED_TRACE("method " + std::to_string(m) + " dither " + std::to_string(d));
      // Each pass quantizes its own copy, so no pass sees what an earlier one did to the source.
      TBitmap source;
      source.Assign(*photo);
      auto result = QuantizeBitmap(source, method, static_cast<TGIFDitherKind>(d), given, bits);
      ASSERT_EQ(result->PixelFormat(), pf8bit);
      ASSERT_EQ(result->Width(), 37);
      ASSERT_EQ(result->Height(), 23);
      ASSERT_EQ(result->Palette().size(), 256u);
      // The given palette holds three colours, so its indices must stay below 3; the octree with 3
      // bits allows 8.
      const int limit = method == rdGivenPalette ? 3 : ColourCount(method, bits);
      std::set<int> used;
      for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x) used.insert(IndexAt(*result, x, y));
      // The set is ordered, so rbegin is the highest index used.
      EXPECT_LT(*used.rbegin(), limit);
      EXPECT_LE(static_cast<int>(used.size()), limit);
    }
  }
}

TEST(QuantizeBitmap, APictureThatFitsItsColourCountKeepsItsPixels) {
  // 16 colours, two of them in the same 5:5:5 cell, reduced to 16 by the
  // octree and through the picture's own palette.
  const TColor colors[16] = {
      RGB(8, 8, 8),       RGB(12, 12, 12), RGB(255, 0, 0),     RGB(0, 255, 0),
      RGB(0, 0, 255),     RGB(90, 90, 10), RGB(17, 200, 99),   RGB(250, 250, 250),
      RGB(128, 0, 128),   RGB(1, 2, 3),    RGB(60, 70, 80),    RGB(99, 33, 66),
      RGB(200, 150, 100), RGB(5, 250, 5),  RGB(140, 141, 142), RGB(33, 0, 0)};
  auto picture = MakeBitmap(16, 16, pf24bit, [&](int x, int y) { return colors[(x + y) % 16]; });
  // The picture becomes 8-bit and then gets its own table and indices, so the index of each pixel
  // is exactly its colour's slot whatever the conversion chose.
  picture->SetPixelFormat(pf8bit);
  std::vector<TRGBQuad> table;
  TPalette given;
  for (TColor c : colors) {
    table.push_back(QuadOf(c));
    given.push_back({GetRValue(c), GetGValue(c), GetBValue(c), 0});
  }
  picture->SetPalette(table);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) picture->ScanLine(y)[x] = static_cast<uint8_t>((x + y) % 16);

  for (const TGIFReductionMethod method : {rdOctree, rdGivenPalette}) {
    for (const TGIFDitherKind dither : {dkNearest, dkFloydSteinberg, dkStucki}) {
      SCOPED_TRACE(std::to_string(method) + " " + std::to_string(dither));
      TBitmap source;
      source.Assign(*picture);
      // Four bits let the octree keep all 16 colours.
      auto result = QuantizeBitmap(source, method, dither, given, 4);
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(result->Pixel(x, y), colors[(x + y) % 16]);
    }
  }
}

TEST(QuantizeBitmap, OctreeSizesItsPalette) {
  auto three = MakeBitmap(3, 1, pf24bit, [](int x, int) {
    return x == 0 ? RGB(255, 0, 0) : x == 1 ? RGB(0, 255, 0) : RGB(0, 0, 255);
  });
  // Three colours asked for 2 give 2 entries, and rdOctree with 1 bit keeps every index below 2.
  EXPECT_EQ(OctreePalette(*three, 2, 8, false).size(), 2u);
  auto result = QuantizeBitmap(*three, rdOctree, dkNearest, {}, 1);
  for (int x = 0; x < 3; ++x) EXPECT_LT(IndexAt(*result, x, 0), 2);

  auto ten = MakeBitmap(10, 1, pf24bit, [](int x, int) { return RGB(20 * x + 7, 3, 200); });
  // With the static colours, entries 0 to 9 and 246 to 255 are the 20 defaults, the picture's ten
  // colours fill 10 to 19, and everything between stays zero.
  const TPalette system = OctreePalette(*ten, 256, 8, true);
  ASSERT_EQ(system.size(), 256u);
  const TPalette statics = DefaultPalette();
  ASSERT_EQ(statics.size(), 20u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(system[i], statics[i]);
    EXPECT_EQ(system[246 + i], statics[10 + i]);
  }
  std::set<TColor> picture_colors;
  for (int i = 10; i < 20; ++i)
    picture_colors.insert(RGB(system[i].peRed, system[i].peGreen, system[i].peBlue));
  for (int x = 0; x < 10; ++x) EXPECT_EQ(picture_colors.count(RGB(20 * x + 7, 3, 200)), 1u);
  for (int i = 20; i < 246; ++i) EXPECT_EQ(system[i], TPaletteEntry{}) << i;
}

TEST(QuantizeBitmap, LargePicturesAreReducedLikeSmallOnes) {
  auto big = MakeBitmap(800, 700, pf24bit, [](int x, int y) { return RGB(x % 256, y % 256, 90); });
  auto result = QuantizeBitmap(*big, rdWebCube, dkNearest);
  EXPECT_EQ(result->PixelFormat(), pf8bit);
  EXPECT_EQ(result->Width(), 800);
  EXPECT_EQ(result->Height(), 700);
  // (31, 187, 90) falls on cube levels 0, 3 and 1, that is (0, 153, 51).
  EXPECT_EQ(result->Pixel(799, 699), RGB(0, 153, 51));  // from (31, 187, 90)
}

TEST(QuantizeBitmap, KeepGivesA24BitCopy) {
  auto source = MakeBitmap(4, 3, pf32bit, [](int x, int y) { return RGB(x * 60, y * 70, 5); });
  auto result = QuantizeBitmap(*source, rdKeep, dkNearest);
  EXPECT_EQ(result->PixelFormat(), pf24bit);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(result->Pixel(x, y), RGB(x * 60, y * 70, 5));
  // The source keeps its 32-bit format, so the copy is made apart from it.
  EXPECT_EQ(source->PixelFormat(), pf32bit);
}

TEST(QuantizeBitmap, NothingToMapGivesAnEmptyBitmap) {
  struct Case {
    const char* name;
    TGIFReductionMethod method;
    TGIFDitherKind dither;
  };
  const Case cases[] = {
      {"given palette without a palette", rdGivenPalette, dkNearest},
      {"unknown method", static_cast<TGIFReductionMethod>(rdGivenPalette + 1), dkNearest},
      {"unknown dither kind", rdWebCube, static_cast<TGIFDitherKind>(dkBurkes + 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto source = RandomBitmap(5, 5, 1);
    auto result = QuantizeBitmap(*source, c.method, c.dither);
    // Each of these gives an empty bitmap rather than throwing, and the source keeps its format.
    EXPECT_TRUE(result->Empty());
    EXPECT_EQ(source->PixelFormat(), pf24bit);
  }
}

// An 8-bit picture mapped through its colour table ends as its 24-bit copy
// reduced: the same indices and the same table, also for indices beyond a
// short table (black) and a width whose rows are padded.
TEST(QuantizeBitmap, IndicesMappedToTheWebCubeAsTheir24BitCopyIsReduced) {
  std::mt19937 random(7);
  for (const size_t table_size : {size_t{256}, size_t{40}}) {
    SCOPED_TRACE(table_size);
    std::vector<TRGBQuad> colors(table_size);
    for (TRGBQuad& c : colors)
      c = {static_cast<uint8_t>(random()), static_cast<uint8_t>(random()), static_cast<uint8_t>(random()), 0};
    // Column 0 always holds index 0, so Pixel(0, 0) checks this entry.
    colors[0] = {30, 100, 200, 0};  // (200, 100, 30) becomes (153, 102, 0)
    TBitmap indexed;
    indexed.SetPixelFormat(pf8bit);
    indexed.SetPalette(colors);
    indexed.SetSize(37, 11);
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 37; ++x) indexed.ScanLine(y)[x] = static_cast<uint8_t>(x == 0 ? 0 : random());
    TBitmap copy;
    copy.Assign(indexed);
    // The 24-bit copy reduced the ordinary way is the reference the in-place mapping must equal.
    copy.SetPixelFormat(pf24bit);
    auto reduced = QuantizeBitmap(copy, rdWebCube, dkNearest);

    MapIndicesToWebCube(indexed);
    ASSERT_EQ(indexed.PixelFormat(), pf8bit);
    EXPECT_EQ(indexed.Palette(), reduced->Palette());
    for (int y = 0; y < 11; ++y)
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(indexed.ScanLine(y)), 37),
                std::string(reinterpret_cast<const char*>(reduced->ScanLine(y)), 37))
          << "row " << y;
    EXPECT_EQ(indexed.Pixel(0, 0), RGB(153, 102, 0));
  }
  auto wide = MakeBitmap(2, 2, pf24bit, [](int, int) { return clRed; });
  // Only an 8-bit bitmap has indices to map; a 24-bit one throws.
  EXPECT_THROW(MapIndicesToWebCube(*wide), GIFException);
}

TEST(DIBWriter, RefusesFormatsAndSizesItCannotWrite) {
  TBitmap target;
  const TPalette none;
  struct Case {
    const char* name;
    int width, height;
    TPixelFormat format;
    const char* message;
  };
  const Case cases[] = {
      {"4 bits", 4, 4, pf4bit, "Unsupported PixelFormat"},
      {"32 bits", 4, 4, pf32bit, "Unsupported PixelFormat"},
      {"no width", 0, 4, pf8bit, "Invalid image dimensions"},
      {"no height", 4, 0, pf24bit, "Invalid image dimensions"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      // The constructor itself throws for an unsupported format or a zero side.
      TDIBWriter writer(&target, none, c.width, c.height, c.format);
      ADD_FAILURE() << "no exception";
    } catch (const GIFException& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  TDIBWriter writer(&target, none, 4, 4, pf8bit);
  // Rows run from 0 to height minus one, so 4 and -1 are both refused.
  EXPECT_THROW(writer.RowPointer(4), EInvalidGraphicOperation);
  EXPECT_THROW(writer.RowPointer(-1), EInvalidGraphicOperation);
  // A size beyond what a bitmap may hold is out of memory.
  TDIBWriter huge(&target, none, 1 << 20, 1 << 20, pf24bit);
  // Construction succeeds; 2^40 pixels of 3 bytes fail only when the first row is asked for.
  EXPECT_THROW(huge.RowPointer(0), EOutOfMemory);
}

TEST(DIBWriter, HandsRowsAndPaletteToTheBitmap) {
  TBitmap target;
  {
    // Entries come red first with a flag byte; the bitmap's table stores them blue first with the
    // flag dropped, so entry 0 reads {0, 0, 255, 0}.
    TDIBWriter writer(&target, {{255, 0, 0, PC_NOCOLLAPSE}, {0, 0, 255, 0}}, 3, 2, pf8bit);
    uint8_t* top = static_cast<uint8_t*>(writer.RowPointer(0));
    top[0] = 1;
  }
  EXPECT_EQ(target.PixelFormat(), pf8bit);
  ASSERT_EQ(target.Palette().size(), 256u);
  EXPECT_EQ(target.Palette()[0], (TRGBQuad{0, 0, 255, 0}));
  EXPECT_EQ(target.Palette()[2], TRGBQuad{});
  EXPECT_EQ(target.Pixel(0, 0), RGB(0, 0, 255));
  // Pixels never written hold index 0, the red entry.
  EXPECT_EQ(target.Pixel(1, 0), RGB(255, 0, 0));
  EXPECT_EQ(target.Pixel(0, 1), RGB(255, 0, 0));

  TBitmap untouched;
  { TDIBWriter writer(&untouched, {}, 3, 2, pf24bit); }
  // A writer whose rows were never asked for leaves its bitmap empty.
  EXPECT_TRUE(untouched.Empty());
}

TEST(DIBReader, ConvertsTheBitmapItReads) {
  auto bitmap = MakeBitmap(2, 2, pf32bit, [](int x, int y) { return RGB(10 * x, 20 * y, 30); });
  // The reader converts the bitmap to the requested format when it is built.
  TDIBReader reader(bitmap.get(), pf24bit);
  EXPECT_EQ(bitmap->PixelFormat(), pf24bit);
  const uint8_t* row = static_cast<const uint8_t*>(reader.RowPointer(1));
  // 24-bit rows store blue, green, red, so bytes 3 to 5 are pixel 1: 30, 20, 10.
  EXPECT_EQ(row[3], 30);  // blue of (1, 1)
  EXPECT_EQ(row[4], 20);
  EXPECT_EQ(row[5], 10);
}

}  // namespace
