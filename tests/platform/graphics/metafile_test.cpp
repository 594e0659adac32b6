#include "platform/graphics/metafile.h"

#include <signal.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/metafile_helper.h"
#include "platform/graphics/picture.h"
#include "tests/platform/graphics/gui_app.h"
#include "tests/support/metafile_files.h"
#include "tests/support/temp_dir.h"

using testing_support::TempDir;
using Bytes = testing_support::MetaBytes;
using testing_support::BitmapClaimWmf;

namespace {

// One inch by half an inch (1000 x 500 units at 1000 per inch, unless
// `inch` says otherwise): a red rectangle from (200,100) to (800,400)
// without an outline.
std::string Wmf(bool placeable, int inch = 1000) {
  Bytes records;
  records.D(5).W(0x020B).W(0).W(0);                     // window origin
  records.D(5).W(0x020C).W(500).W(1000);                // window extent
  records.D(7).W(0x02FC).W(0).D(0x0000FF).W(0);         // solid red brush
  records.D(4).W(0x012D).W(0);                          // select it
  records.D(8).W(0x02FA).W(5).D(0).D(0);                // null pen
  records.D(4).W(0x012D).W(1);                          // select it
  records.D(7).W(0x041B).W(400).W(800).W(100).W(200);   // rectangle
  return testing_support::WmfFile(records.str(), 8, 2, placeable, 1000, 500, inch);
}

// 25.4 mm by 12.7 mm (96 x 48 pixels) of `records`, and the end-of-file
// record of `end_bytes` (none with 0).
std::string EmfOf(Bytes records, uint32_t end_bytes = 20) {
  if (end_bytes > 0) {
    Bytes end;
    end.D(14).D(end_bytes).D(0).D(16).D(end_bytes);
    records.Raw(end.str().substr(0, end_bytes));
  }
  return testing_support::EmfFile(records.str(), 96, 48);
}

// A green rectangle (20,10)-(76,38).
std::string Emf(uint32_t end_bytes = 20) { return EmfOf(testing_support::GreenRectangleRecords(), end_bytes); }

// The bitmap of four by two pixels at 8 bits: a red row at the bottom, a
// green one on top, from a table of `named` colours (two given).
std::string FourByTwo(uint32_t named) {
  Bytes bitmap;
  bitmap.D(40).D(4).D(2).W(1).W(8).D(0).D(8).D(0).D(0).D(named).D(0);
  bitmap.D(0xFF0000).D(0x00FF00);  // red, green
  bitmap.D(0).D(0x01010101);       // the rows, bottom first
  return bitmap.str();
}

// A record of `type` whose fixed part of `fixed` bytes holds the bitmap's
// fields at `fields`, the bitmap behind it; `bits_bytes` and `header_room`
// changed from the truth where not 0.
Bytes BitmapRecord(uint32_t type, uint32_t fixed, uint32_t fields, uint32_t named, uint32_t bits_bytes = 0,
                   uint32_t header_room = 0) {
  Bytes record;
  record.D(type).D(fixed + 56).Raw(std::string(fields - 8, '\0'));
  record.D(fixed).D(header_room ? header_room : 48).D(fixed + 48).D(bits_bytes ? bits_bytes : 8);
  return record.Raw(std::string(fixed - fields - 16, '\0')).Raw(FourByTwo(named));
}

// The bitmap stretched over the whole picture.
std::string EmfBitmap(uint32_t named, uint32_t bits_bytes = 0, uint32_t header_room = 0) {
  std::string record = BitmapRecord(81, 80, 48, named, bits_bytes, header_room).str();
  // bounds, source size, copied, destination size
  record.replace(8, 16, Bytes().D(0).D(0).D(95).D(47).str());
  record.replace(40, 8, Bytes().D(4).D(2).str());
  record.replace(68, 12, Bytes().D(0x00CC0020).D(96).D(48).str());
  return EmfOf(Bytes().Raw(record));
}

// The same with a header of 92 bytes whose description of no stated length
// ends inside it.
std::string EmfWithEmptyDescription() {
  std::string emf = Emf();
  emf.insert(88, 4, '\0');
  emf.replace(4, 4, Bytes().D(92).str());
  emf.replace(48, 4, Bytes().D(static_cast<uint32_t>(emf.size())).str());
  emf.replace(64, 4, Bytes().D(88).str());
  return emf;
}

class Metafile : public ::testing::Test {
 protected:
  void SetUp() override { EnsureGuiApplication(); }

  // Raises naming the file and the `reason`: loading, which then keeps
  // nothing, or where only the renderer finds the fault, the first drawing
  // as the gallery's run draws it, naming the file.
  void ExpectRefused(const char* name, const std::string& data, const char* reason) {
    SCOPED_TRACE(name);
    const std::string path = dir.File(name);
    WriteFileBytes(path, data);
    TMetafile meta;
    bool loaded = false;
    try {
      meta.LoadFromFile(path);
      loaded = true;
      TBitmap b;
      b.SetSize(100, 100);
      ReadNamingFile(path, [&] { b.Canvas().StretchDraw(Rect(0, 0, 100, 100), meta); });
      ADD_FAILURE() << "no exception";
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(e.Message().find(path), std::string::npos) << e.Message();
      EXPECT_NE(e.Message().find(reason), std::string::npos) << e.Message();
    }
    EXPECT_EQ(meta.Empty(), !loaded);
  }

  TempDir dir;
};

TEST_F(Metafile, KindsMeasureAndDrawIntoABitmap) {
  struct Case {
    const char* name;
    std::string data;
    bool enhanced;
    bool framed;  // a bare Windows metafile has no frame: it reaches to what it draws
    TColor colour;
  } cases[] = {{"placeable.wmf", Wmf(true), false, true, clRed},
               {"bare.wmf", Wmf(false), false, false, clRed},
               {"drawing.emf", Emf(), true, true, clLime},
               {"described.emf", EmfWithEmptyDescription(), true, true, clLime}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(dir.File(c.name), c.data);
    TPicture picture;
    picture.LoadFromFile(dir.File(c.name));
    auto* meta = dynamic_cast<TMetafile*>(picture.Graphic());
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->Enhanced(), c.enhanced);
    if (c.framed) {
      EXPECT_EQ(meta->Width(), 96);
      EXPECT_EQ(meta->Height(), 48);
    } else {  // one unit a pixel, from the origin to the rectangle's far corner
      EXPECT_EQ(meta->Width(), 801);
      EXPECT_EQ(meta->Height(), 401);
    }
    // As the gallery does: a bitmap of the metafile's size, drawn stretched.
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(meta->Width(), meta->Height());
    b.Canvas().StretchDraw(Rect(0, 0, b.Width() - 1, b.Height() - 1), *meta);
    const int w = b.Width(), h = b.Height();
    EXPECT_EQ(b.Pixel(w / 2, h / 2), c.colour);
    EXPECT_EQ(b.Pixel(w * 3 / 10, h * 3 / 10), c.colour);
    if (c.framed) {
      EXPECT_EQ(b.Pixel(2, 2), clWhite);
      EXPECT_EQ(b.Pixel(w - 3, h - 3), clWhite);
      EXPECT_EQ(b.Pixel(w / 2, 2), clWhite);
    }
    EXPECT_EQ(b.Pixel(w - 1, h - 1), clWhite);  // outside the rectangle drawn into

    TMemoryStream saved;
    meta->SaveToStream(saved);
    EXPECT_EQ(saved.Bytes(), c.data);
  }
}

TEST_F(Metafile, DamagedFilesRaiseNamingTheFile) {
  const std::string emf = Emf();
  std::string long_emf = emf;
  long_emf[51] = '\x7F';  // claims more bytes than there are
  auto with = [](std::string data, size_t at, uint32_t value) {
    return data.replace(at, 4, Bytes().D(value).str());
  };
  // The description of no length is read to its terminator: none lies in the
  // record when it starts at the file's last bytes.
  std::string unterminated = emf;
  unterminated.replace(unterminated.size() - 4, 4, "AAAA");
  const std::string placeable = Wmf(true);
  std::string huge_wmf = placeable;  // 32767 units at 1 per inch: 3 million pixels
  huge_wmf.replace(10, 2, "\xFF\x7F");
  huge_wmf.replace(14, 2, "\x01\x00");
  const std::pair<const char*, std::string> cases[] = {
      // Frames of no pixels and frames beyond any bitmap (the frame is at 24..39).
      {"zero width.emf", with(emf, 32, 0)},
      {"zero height.emf", with(emf, 36, 0)},
      {"zero size.emf", with(with(emf, 32, 0), 36, 0)},
      {"near the limits.emf", with(with(emf, 24, 0x88CA6C00), 32, 2000000000)},
      {"upside down.emf", with(emf, 36, 0xFFFFFF00)},
      {"zero width.wmf", placeable.substr(0, 10) + placeable.substr(6, 2) + placeable.substr(12)},
      {"huge.wmf", huge_wmf},
      // Header offsets and lengths outside the header record.
      {"description outside.emf", with(with(emf, 60, 100), 64, 88)},
      {"description offset.emf", with(with(emf, 60, 1), 64, 0x7FFFFFF0)},
      {"unterminated description.emf", with(unterminated, 64, static_cast<uint32_t>(emf.size() - 2))},
      {"empty description far out.emf", with(emf, 64, 0x7FFFFFF0)},
      // The renderer reserves room for the largest record the header claims.
      {"largest record.wmf", with(Wmf(false), 12, 0x7FFFFFFF)},
      {"largest record placeable.wmf", with(placeable, 22 + 12, 0x7FFFFFFF)},
      {"header size.emf", with(emf, 4, 40)},
      {"short.emf", "abc"},
      {"text.wmf", "this is not a metafile at all, just text"},
      {"truncated.emf", long_emf},
      {"no inch.wmf", Wmf(true).replace(14, 2, std::string(2, '\0'))},
      {"garbled.emf", emf.substr(0, 88) + std::string(emf.size() - 88, '\xFF')},
      {"garbled.wmf", Wmf(true).substr(0, 40) + std::string(Wmf(true).size() - 40, '\xFF')},
      {"truncated.wmf", Wmf(true).substr(0, Wmf(true).size() - 10)},
  };
  for (const auto& [name, data] : cases) ExpectRefused(name, data, "");
}

// A bitmap of four by two pixels in run-length code behind a colour table:
// a red row at the bottom, a green one on top.
std::string RunLengthWmf() {
  Bytes table;
  table.D(0xFF0000).D(0x00FF00);
  for (int i = 2; i < 256; ++i) table.D(0);
  const char runs[] = "\x04\x00\x00\x00\x04\x01\x00\x01";
  return BitmapClaimWmf(4, 2, 8, 1, table.str() + std::string(runs, 8));
}

TEST_F(Metafile, RecordsTheRenderersWouldOverrunOrBlowUpAreRefused) {
  std::string past_the_end = Emf();
  past_the_end.replace(88 + 4, 4, Bytes().D(0x1000).str());  // the first record after the header
  std::string rle_placeable = Wmf(true).substr(0, 22) + BitmapClaimWmf(60000, 60000, 8, 1);
  auto bitmap_field = [](size_t at, uint32_t value) {  // the bitmap starts 28 bytes into the first record
    return RunLengthWmf().replace(18 + 28 + at, 4, Bytes().D(value).str());
  };
  auto bitmap_header_of = [&](uint32_t bytes) { return bitmap_field(0, bytes); };
  auto bitmap_colours_of = [&](uint32_t named) { return bitmap_field(32, named); };
  std::string truncated_bitmap_record = EmfOf(Bytes().D(81).D(40).Raw(std::string(32, '\0')));
  // Bits to the device of one row `width` pixels wide, the record naming `scans` rows.
  auto bits_to_device = [](uint16_t scans, int32_t width, uint16_t bits, uint32_t compression, const std::string& data) {
    const auto words = static_cast<uint32_t>((24 + 40 + data.size()) / 2);
    Bytes record;
    record.D(words).W(0x0D33).W(0).W(scans).W(0).W(0).W(0).W(1).W(static_cast<uint16_t>(width)).W(0).W(0);
    record.D(40).D(width).D(1).W(1).W(bits).D(compression).D(0).D(0).D(0).D(0).D(0);
    return testing_support::WmfFile(record.str() + data, words, 1, false);
  };
  const struct {
    const char* name;
    std::string data;
    const char* reason;
  } cases[] = {
      // The renderer reads a record head past the bytes of a file that stops
      // without its end-of-file record.
      {"header only.emf", Emf(0).substr(0, 88).replace(48, 4, Bytes().D(88).str()), "no end-of-file record"},
      {"no end record.emf", Emf(0), "no end-of-file record"},
      {"end record truncated.emf", Emf(12), "end-of-file record is truncated"},
      {"record past the end.emf", past_the_end, "runs past the end"},
      // 92 bytes that claim a run-length bitmap of 3.6 billion pixels.
      {"rle8 claim.wmf", BitmapClaimWmf(60000, 60000, 8, 1), "more pixels than its runs"},
      {"rle4 claim.wmf", BitmapClaimWmf(60000, 60000, 4, 2), "more pixels than its runs"},
      {"upside-down claim.wmf", BitmapClaimWmf(-60000, -60000, 8, 1), "more pixels than its runs"},
      {"rle8 claim placeable.wmf", rle_placeable, "more pixels than its runs"},
      // The reader unpacks other codes at 8 bits as run-length code.
      {"png code claim.wmf", BitmapClaimWmf(60000, 60000, 8, 5), "more pixels than its runs"},
      {"unknown code claim.wmf", BitmapClaimWmf(60000, 60000, 8, 24), "more pixels than its runs"},
      // Plain rows too: the reader takes room for all the pixels claimed.
      {"plain rows claim.wmf", BitmapClaimWmf(60000, 60000, 24, 0), "more rows than its record holds"},
      {"plain rows of a deep claim.wmf", BitmapClaimWmf(537871104, 52224, 1024, 0), "more rows than its record holds"},
      // A pattern brush always takes a bitmap: the reader takes its header
      // from the next record when its own holds none.
      {"pattern brush without a bitmap.wmf",
       testing_support::WmfFile(Bytes().D(5).W(0x0142).W(0).W(0).D(7).W(0x041B).W(10).W(10).W(0).W(0).str(), 7, 1, false),
       "bitmap record is truncated"},
      {"pattern brush behind a long end record.wmf",
       testing_support::WmfFile(Bytes().D(5).W(0).W(0).W(0).D(5).W(0x0142).W(0).W(0).str(), 5, 1, false),
       "bitmap record is truncated"},
      {"plain rows a row short.wmf", BitmapClaimWmf(4, 2, 24, 0, std::string(16, '\0')), "more rows than its record holds"},
      // The reader takes a negative width as 65,536 less its size.
      {"negative width.wmf", BitmapClaimWmf(-1, 4000, 24, 0, std::string(16000, '\0')), "width is negative"},
      // ... and a negative height likewise: a top-down row holds too few.
      {"negative width and height.wmf", BitmapClaimWmf(-1, -1, 24, 0, std::string(4, '\0')), "more rows than its record holds"},
      {"top-down row.wmf", BitmapClaimWmf(1000, -1, 24, 0, std::string(3000, '\0')), "more rows than its record holds"},
      {"top-down runs.wmf", BitmapClaimWmf(4000, -1, 8, 1, std::string(1024 + 16, '\0')), "more pixels than its runs"},
      // Bits to the device take room for the rows the record's scan count names.
      {"scans beyond the rows.wmf", bits_to_device(0xFFFF, 1000, 24, 0, std::string(3000, '\0')),
       "more rows than its record holds"},
      {"scans beyond the runs.wmf", bits_to_device(0xFFFF, 30000, 8, 1, std::string(1024 + 240, '\0')),
       "more pixels than its runs"},
      // Bitmaps in enhanced records: the renderer reads the colours the
      // header names (all 256 when it names none) past the room given.
      {"no colour table.emf", EmfBitmap(0), "colour table runs past"},
      {"300 colours.emf", EmfBitmap(300), "colour table runs past"},
      {"bits outside the record.emf", EmfBitmap(2, 1000), "outside its record"},
      {"header outside the room.emf", EmfBitmap(2, 0, 20), "bitmap header is damaged"},
      {"truncated bitmap record.emf", truncated_bitmap_record, "bitmap record is truncated"},
      // ... and looks each pixel up there, however few colours it holds.
      {"pixel beyond the table.emf", EmfBitmap(2).replace(88 + 80 + 48, 1, "\xFF"),
       "names a colour its table lacks"},
      // The reader allocates the colours a header names.
      {"billions of colours.wmf", bitmap_colours_of(3523215362), "colour table runs past"},
      // The renderer's bitmap reader never ends on headers of these sizes.
      {"bitmap header of 0.wmf", bitmap_header_of(0), "bitmap header is damaged"},
      {"bitmap header of 16.wmf", bitmap_header_of(16), "bitmap header is damaged"},
      {"bitmap header of 39.wmf", bitmap_header_of(39), "bitmap header is damaged"},
      {"bitmap header beyond the record.wmf", bitmap_header_of(0xFFFFFFFF), "bitmap header is damaged"},
  };
  for (const auto& c : cases) ExpectRefused(c.name, c.data, c.reason);
}

// Bitmaps whose bytes hold what their headers claim pass the checks: the
// enhanced metafile's is drawn; the Windows metafile renderer leaves bitmaps
// out of the drawing.
TEST_F(Metafile, SoundBitmapsLoad) {
  WriteFileBytes(dir.File("runs.wmf"), RunLengthWmf());
  TMetafile runs;
  runs.LoadFromFile(dir.File("runs.wmf"));
  EXPECT_FALSE(runs.Empty());
  WriteFileBytes(dir.File("rows.wmf"), BitmapClaimWmf(4, 2, 24, 0, std::string(24, '\0')));  // two whole rows
  TMetafile rows;
  rows.LoadFromFile(dir.File("rows.wmf"));
  EXPECT_FALSE(rows.Empty());

  WriteFileBytes(dir.File("bitmap.emf"), EmfBitmap(2));
  TMetafile meta;
  meta.LoadFromFile(dir.File("bitmap.emf"));
  TBitmap b;
  b.SetPixelFormat(pf24bit);
  b.SetSize(meta.Width(), meta.Height());
  b.Canvas().StretchDraw(Rect(0, 0, b.Width(), b.Height()), meta);
  // The renderer smooths the stretched pixels a little.
  auto channels = [](TColor c) { return std::array{GetRValue(c), GetGValue(c), GetBValue(c)}; };
  for (auto [y, colour] : {std::pair{b.Height() / 4, clLime}, std::pair{b.Height() * 3 / 4, clRed}}) {
    const auto got = channels(b.Pixel(b.Width() / 2, y)), want = channels(colour);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 8) << "row " << y;
  }
}

// Each kind of record that carries a bitmap is checked: a sound bitmap
// passes, a pixel past the colour table does not.
TEST_F(Metafile, EveryBitmapRecordIsChecked) {
  const struct {
    const char* name;
    uint32_t type, fixed, fields;
  } kinds[] = {{"block transfer", 76, 100, 84},   {"stretched block transfer", 77, 108, 84},
               {"masked", 78, 128, 84},           {"masked by its mask", 78, 128, 112},
               {"parallelogram", 79, 140, 96},    {"parallelogram by its mask", 79, 140, 124},
               {"bits to the device", 80, 76, 48}, {"stretched bits", 81, 80, 48},
               {"monochrome brush", 93, 32, 16},  {"pattern brush", 94, 32, 16},
               {"alpha blend", 114, 108, 84},     {"transparent", 116, 108, 84}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const std::string sound = EmfOf(BitmapRecord(kind.type, kind.fixed, kind.fields, 2));
    WriteFileBytes(dir.File("sound.emf"), sound);
    TMetafile meta;
    EXPECT_NO_THROW(meta.LoadFromFile(dir.File("sound.emf")));
    std::string beyond = sound;
    beyond[88 + kind.fixed + 48] = '\xFF';
    ExpectRefused("beyond.emf", beyond, "names a colour its table lacks");
  }
}

// The picture drawn into a 24-bit bitmap matches the one drawn into a 32-bit
// bitmap pixel for pixel, also across the bands a large drawing is laid on
// in, and where the rectangle reaches beyond the bitmap.
TEST_F(Metafile, DrawsTheSamePixelsIntoTwentyFourAndThirtyTwoBits) {
  const struct {
    const char* name;
    std::string data;
    TRect (*where)(int width, int height);
  } cases[] = {
      {"small.wmf", Wmf(true), [](int w, int h) { return Rect(0, 0, w - 1, h - 1); }},
      {"small.emf", Emf(), [](int w, int h) { return Rect(0, 0, w, h); }},
      {"beyond the edges.wmf", Wmf(true), [](int w, int h) { return Rect(-w / 2, -h / 2, w, h); }},
      // 4000 x 2000 pixels: the rectangle spans the first band's end.
      {"large.wmf", Wmf(true, 24), [](int w, int h) { return Rect(0, 0, w, h); }},
      // Elements enough to fill a picture this large many times over, each
      // played again for every band.
      {"many records.wmf", testing_support::RectanglesWmf(600, 4000, 2000),
       [](int w, int h) { return Rect(0, 0, w, h); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File(c.name);
    WriteFileBytes(path, c.data);
    TMetafile meta;
    meta.LoadFromFile(path);
    const TRect rect = c.where(meta.Width(), meta.Height());
    TBitmap rgb, rgb32;
    for (auto [bitmap, format] : {std::pair{&rgb, pf24bit}, std::pair{&rgb32, pf32bit}}) {
      bitmap->SetPixelFormat(format);
      bitmap->SetSize(meta.Width(), meta.Height());
      bitmap->Canvas().StretchDraw(rect, meta);
    }
    int differing = 0, drawn = 0;
    for (int y = 0; y < rgb.Height(); ++y)
      for (int x = 0; x < rgb.Width(); ++x) {
        differing += rgb.Pixel(x, y) != rgb32.Pixel(x, y);
        drawn += rgb.Pixel(x, y) != clWhite;
      }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(drawn, rgb.Width() * rgb.Height() / 20);
  }
  // Each row of the large rectangle is whole, the rows of the band seam too.
  TMetafile large;
  WriteFileBytes(dir.File("seam.wmf"), Wmf(true, 24));
  large.LoadFromFile(dir.File("seam.wmf"));
  ASSERT_EQ(large.Width(), 4000);
  ASSERT_EQ(large.Height(), 2000);
  TBitmap b;
  b.SetPixelFormat(pf24bit);
  b.SetSize(4000, 2000);
  b.Canvas().StretchDraw(Rect(0, 0, 4000, 2000), large);
  for (int y : {401, 1000, 1047, 1048, 1049, 1598}) {
    SCOPED_TRACE(y);
    EXPECT_EQ(b.Pixel(801, y), clRed);
    EXPECT_EQ(b.Pixel(2000, y), clRed);
    EXPECT_EQ(b.Pixel(3198, y), clRed);
    EXPECT_EQ(b.Pixel(798, y), clWhite);
  }
  EXPECT_EQ(b.Pixel(2000, 398), clWhite);
  EXPECT_EQ(b.Pixel(2000, 1602), clWhite);
}

// A few bytes of records may ask for fills without end: a drawing still
// going on at its time limit is refused, the helper killed.
TEST_F(Metafile, ADrawingPastItsTimeLimitIsRefused) {
  WriteFileBytes(dir.File("large.wmf"), Wmf(true, 24));
  TMetafile meta;
  meta.LoadFromFile(dir.File("large.wmf"));
  TBitmap b;
  b.SetPixelFormat(pf24bit);
  b.SetSize(meta.Width(), meta.Height());
  struct Restore {
    ~Restore() { SetMetafileDrawingTimeLimit(kMetafileDrawingTimeLimit); }
  } restore;
  SetMetafileDrawingTimeLimit(std::chrono::milliseconds(0));
  try {
    b.Canvas().StretchDraw(Rect(0, 0, meta.Width(), meta.Height()), meta);
    ADD_FAILURE() << "drawn past its time";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), "Invalid metafile: the drawing takes too long");
  }
  SetMetafileDrawingTimeLimit(kMetafileDrawingTimeLimit);
  EXPECT_NO_THROW(b.Canvas().StretchDraw(Rect(0, 0, meta.Width(), meta.Height()), meta));
  EXPECT_EQ(b.Pixel(2000, 1000), clRed);
}

// A helper that crashes, hangs past the time limit, fails, answers nonsense
// or cannot be started is a refusal naming the file, where a bare Windows
// metafile is measured at load, and at draw; a crash says how the helper
// ended, and a helper that cannot start is named with its path, not blamed
// on the file. The program goes on, and draws again once the helper is
// sound.
TEST_F(Metafile, AHelperThatDoesNotAnswerWellIsARefusal) {
  const std::string path = dir.File("bare.wmf");
  WriteFileBytes(path, Wmf(false));
  WriteFileBytes(dir.File("sound.emf"), Emf());
  TMetafile loaded;
  loaded.LoadFromFile(dir.File("sound.emf"));
  const std::string built = MetafileDrawerPath();
  struct Restore {
    const std::string& built;
    ~Restore() {
      SetMetafileDrawerPath(built);
      SetMetafileDrawingTimeLimit(kMetafileDrawingTimeLimit);
    }
  } restore{built};
  SetMetafileDrawingTimeLimit(std::chrono::milliseconds(500));
  const std::string cannot_start = "The program's helper metafile_drawer is missing or cannot start (";
  const struct {
    const char* name;
    const char* script;  // none: a helper that is not there
    std::filesystem::perms perms;
    std::string reason;  // after the program's path where it starts with the helper's
  } helpers[] = {
      {"crashes", "kill -SEGV $$", std::filesystem::perms::owner_all,
       "Invalid metafile: the drawing failed (the helper ended on signal 11, " + std::string(strsignal(SIGSEGV)) + ")"},
      {"hangs", "exec sleep 30", std::filesystem::perms::owner_all, "Invalid metafile: the drawing takes too long"},
      {"fails", "exit 3", std::filesystem::perms::owner_all,
       "Invalid metafile: the drawing failed (the helper ended with exit code 3)"},
      {"answers nonsense", "printf 'S\\001\\0\\0\\0x'; exec sleep 30", std::filesystem::perms::owner_all,
       "Invalid metafile: the drawing failed"},
      {"missing", nullptr, {}, cannot_start},
      {"not executable", "exit 0", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
       cannot_start},
      {"without its interpreter", nullptr, std::filesystem::perms::owner_all, cannot_start},
  };
  for (const auto& helper : helpers) {
    SCOPED_TRACE(helper.name);
    const std::string program = dir.File(std::string("helper ") + helper.name);
    if (helper.perms != std::filesystem::perms{}) {
      WriteFileBytes(program, helper.script ? std::string("#!/bin/sh\n") + helper.script + "\n"
                                            : std::string("#!/nowhere/sh\n"));
      std::filesystem::permissions(program, helper.perms);
    }
    std::string reason = helper.reason;
    if (reason == cannot_start)
      reason += program + ": " +
                SystemErrorText(helper.perms == std::filesystem::perms{} || !helper.script ? ENOENT : EACCES) + ")";
    SetMetafileDrawerPath(program);
    TMetafile meta;
    try {
      meta.LoadFromFile(path);
      ADD_FAILURE() << "loaded";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message().rfind("Cannot read the picture \"" + path + "\": ", 0), 0u) << e.Message();
      EXPECT_TRUE(e.Message().ends_with(": " + reason)) << e.Message();
    }
    TBitmap b;
    b.SetSize(96, 48);
    EXPECT_THROW(b.Canvas().StretchDraw(Rect(0, 0, 96, 48), loaded), EInvalidGraphic);
  }
  SetMetafileDrawerPath(built);
  SetMetafileDrawingTimeLimit(kMetafileDrawingTimeLimit);
  TBitmap b;
  b.SetSize(96, 48);
  b.Canvas().StretchDraw(Rect(0, 0, 96, 48), loaded);
  EXPECT_EQ(b.Pixel(48, 24), clLime);
}

}  // namespace
