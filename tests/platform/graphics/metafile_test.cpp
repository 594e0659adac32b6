#include "platform/graphics/metafile.h"

#include <gtest/gtest.h>

#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/picture.h"
#include "tests/platform/graphics/gui_app.h"
#include "tests/support/temp_dir.h"

using testing_support::TempDir;

namespace {

class Bytes {
 public:
  Bytes& W(uint32_t v) { return Put(v, 2); }
  Bytes& D(uint32_t v) { return Put(v, 4); }
  std::string str() const { return s_; }
  size_t size() const { return s_.size(); }

 private:
  Bytes& Put(uint32_t v, int n) {
    for (int i = 0; i < n; ++i) s_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return *this;
  }
  std::string s_;
};

// One inch by half an inch (1000 x 500 units at 1000 per inch): a red
// rectangle from (200,100) to (800,400) without an outline.
std::string Wmf(bool placeable) {
  Bytes records;
  records.D(5).W(0x020B).W(0).W(0);                     // window origin
  records.D(5).W(0x020C).W(500).W(1000);                // window extent
  records.D(7).W(0x02FC).W(0).D(0x0000FF).W(0);         // solid red brush
  records.D(4).W(0x012D).W(0);                          // select it
  records.D(8).W(0x02FA).W(5).D(0).D(0);                // null pen
  records.D(4).W(0x012D).W(1);                          // select it
  records.D(7).W(0x041B).W(400).W(800).W(100).W(200);   // rectangle
  records.D(3).W(0);                                    // end
  Bytes file;
  if (placeable) {
    const uint16_t words[10] = {0xCDD7, 0x9AC6, 0, 0, 0, 1000, 500, 1000, 0, 0};
    uint16_t sum = 0;
    for (uint16_t w : words) {
      file.W(w);
      sum ^= w;
    }
    file.W(sum);
  }
  const uint32_t total_words = static_cast<uint32_t>((18 + records.size()) / 2);
  file.W(1).W(9).W(0x0300).D(total_words).W(2).D(8).W(0);
  return file.str() + records.str();
}

// 25.4 mm by 12.7 mm (96 x 48 pixels): a green rectangle (20,10)-(76,38).
std::string Emf() {
  Bytes records;
  records.D(39).D(24).D(1).D(0).D(0x00FF00).D(0);  // brush 1: solid green
  records.D(37).D(12).D(1);                        // select it
  records.D(37).D(12).D(0x80000008);               // the stock null pen
  records.D(43).D(24).D(20).D(10).D(76).D(38);     // rectangle
  records.D(14).D(20).D(0).D(16).D(20);            // end
  Bytes head;
  const uint32_t total = static_cast<uint32_t>(88 + records.size());
  head.D(1).D(88).D(0).D(0).D(95).D(47).D(0).D(0).D(2540).D(1270);
  head.D(0x464D4520).D(0x10000).D(total).D(6).W(2).W(0).D(0).D(0).D(0);
  head.D(960).D(480).D(254).D(127);
  return head.str() + records.str();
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
  for (const auto& [name, data] : cases) {
    SCOPED_TRACE(name);
    const std::string path = dir.File(name);
    WriteFileBytes(path, data);
    TMetafile meta;
    try {
      meta.LoadFromFile(path);
      ADD_FAILURE() << "no exception";
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(e.Message().find(path), std::string::npos) << e.Message();
    }
    EXPECT_TRUE(meta.Empty());
  }
}

}  // namespace
