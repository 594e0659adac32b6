/*
 * Tests how a picture holder picks a graphic class from a file's extension, whatever its case, and
 * reports each load through its change callback. A failed load keeps the graphic it already held.
 * A class registered at run time serves its extension until it is unregistered, and assigning the
 * picture makes a separate object of that same class. Further tests check that asking for a bitmap
 * replaces another kind of graphic, that saving needs a graphic, and that a graphic passes between
 * holders without being copied.
 */
#include "platform/graphics/picture.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/exceptions.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/jpeg_image.h"
#include "tests/platform/graphics/pixmap_files.h"
#include "tests/support/temp_dir.h"

using testing_support::TempDir;

namespace {

// A picture class of a test's own, registered like the GIF codec registers.
class TCountedGraphic : public TBitmap {
 public:
  const char* ClassName() const override { return "TCountedGraphic"; }
  // Counts its loads so the test can prove that the registered class, not the plain bitmap reader,
  // read c.xyz.
  void LoadFromStream(TStream& stream) override {
    ++loads;
    TBitmap::LoadFromStream(stream);
  }
  // Shared by every instance; the test expects exactly one load of c.xyz.
  static inline int loads = 0;
};

TEST(Picture, PicksTheClassByExtensionCaseInsensitively) {
  TempDir dir;
  TBitmap b;
  MakeTestPicture(b, 10, 8);
  b.SaveToFile(dir.File("a.bmp"));
  b.SaveToFile(dir.File("b.BMP"));
  // Bitmap bytes under an extension that no class claims until XYZ is registered below.
  b.SaveToFile(dir.File("c.xyz"));
  TJPEGImage j;
  j.Assign(b);
  j.SaveToFile(dir.File("d.JPG"));
  j.SaveToFile(dir.File("e.jpeg"));

  TPicture p;
  int changes = 0;
  p.OnChange = [&](TPicture&) { ++changes; };
  for (const char* name : {"a.bmp", "b.BMP"}) {
    p.LoadFromFile(dir.File(name));
    EXPECT_NE(dynamic_cast<TBitmap*>(p.Graphic()), nullptr);
  }
  for (const char* name : {"d.JPG", "e.jpeg"}) {
    p.LoadFromFile(dir.File(name));
    EXPECT_NE(dynamic_cast<TJPEGImage*>(p.Graphic()), nullptr);
    EXPECT_EQ(p.Width(), 10);
    EXPECT_EQ(p.Height(), 8);
  }
  // Two bitmaps and two JPEG files were loaded: four changes.
  EXPECT_EQ(changes, 4);
  try {
    p.LoadFromFile(dir.File("c.xyz"));
    FAIL();
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), "Unknown picture file extension (.xyz)");
  }
  // The refused load left the last JPEG in place.
  EXPECT_NE(dynamic_cast<TJPEGImage*>(p.Graphic()), nullptr);  // kept

  TPicture::RegisterFileFormat<TCountedGraphic>("XYZ", "Counted");
  EXPECT_EQ(TPicture::FileFormatDescription("xyz"), "Counted");
  p.LoadFromFile(dir.File("c.xyz"));
  EXPECT_EQ(TCountedGraphic::loads, 1);
  EXPECT_STREQ(p.Graphic()->ClassName(), "TCountedGraphic");
  TPicture other;
  other.Assign(p);  // a copy of the same class
  EXPECT_STREQ(other.Graphic()->ClassName(), "TCountedGraphic");
  EXPECT_NE(other.Graphic(), p.Graphic());
  TPicture::UnregisterGraphicClass(typeid(TCountedGraphic));
  EXPECT_THROW(p.LoadFromFile(dir.File("c.xyz")), EInvalidGraphic);
}

TEST(Picture, BitmapReplacesOtherPicturesAndSaveNeedsAPicture) {
  TempDir dir;
  TPicture p;
  EXPECT_THROW(p.SaveToFile(dir.File("x.bmp")), EInvalidGraphic);
  TJPEGImage j;
  p.SetGraphic(&j);
  // Asking for the bitmap swaps the JPEG out for an empty bitmap that the picture now holds.
  TBitmap& b = p.Bitmap();
  EXPECT_EQ(p.Graphic(), &b);
  EXPECT_TRUE(b.Empty());
  b.SetSize(3, 2);
  p.SaveToFile(dir.File("x.bmp"));
  TBitmap back;
  back.LoadFromFile(dir.File("x.bmp"));
  EXPECT_EQ(back.Width(), 3);
  p.SetGraphic(nullptr);
  EXPECT_EQ(p.Graphic(), nullptr);
  EXPECT_EQ(p.Width(), 0);
}

// A picture made elsewhere goes from holder to holder as it is, each
// holder reporting the change.
TEST(Picture, TakesAPictureOverAndGivesItAwayWithoutACopy) {
  TPicture from, to;
  int changes = 0;
  from.OnChange = to.OnChange = [&](TPicture&) { ++changes; };
  auto made = std::make_unique<TBitmap>();
  made->SetSize(5, 4);
  TBitmap* const bitmap = made.get();
  from.SetGraphic(std::move(made));
  EXPECT_EQ(from.Graphic(), bitmap);
  to.SetGraphic(from.ReleaseGraphic());
  EXPECT_EQ(from.Graphic(), nullptr);
  EXPECT_EQ(to.Graphic(), bitmap);
  EXPECT_EQ(to.Width(), 5);
  // Three changes: from taking the bitmap, from giving it up, and to taking it.
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(from.ReleaseGraphic(), nullptr);  // nothing held: no change
  EXPECT_EQ(changes, 3);
}

}  // namespace
