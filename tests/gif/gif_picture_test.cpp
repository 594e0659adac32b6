// The GIF picture as a picture of the program: rendering and drawing with
// transparency, copies to and from bitmaps, the picture holder, and real
// animations of ImageMagick and gifsicle.
#include <gtest/gtest.h>

#include "gif/gif_exception.h"
#include "gif/gif_image.h"
#include "platform/core/files.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/picture.h"
#include "tests/gif/gif_test_support.h"
#include "tests/gif/giflib_reference.h"
#include "tests/support/ppm_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tools.h"

using namespace gif_testing;
using testing_support::RunTool;

namespace {

// A 4 x 4 screen; a 2 x 2 frame at (1, 1) with a local table of red, green,
// blue and black, transparent index 3 (the bottom-right pixel).
std::string SubRectangleFrame() {
  return Hex("47 49 46 38 39 61 04 00 04 00 00 00 00"
             " 21 F9 04 01 00 00 03 00"
             " 2C 01 00 01 00 02 00 02 00 81 FF 00 00 00 FF 00 00 00 FF 00 00 00"
             " 02 03 44 34 05 00 3B");
}

// A 24-bit white canvas, so Pixel reads back exact colours and unpainted pixels show white.
std::unique_ptr<TBitmap> WhiteBitmap(int width, int height) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(width, height);
  bitmap->Canvas().Brush().SetColor(clWhite);
  bitmap->Canvas().FillRect(Rect(0, 0, width, height));
  return bitmap;
}

// Pixels row by row, so entry y * width + x matches the layout of the tables in the tests.
std::vector<TColor> Pixels(const TBitmap& bitmap) {
  std::vector<TColor> pixels;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) pixels.push_back(bitmap.Pixel(x, y));
  return pixels;
}

// One-letter names keep the expected-pixel tables readable; G is clLime, the pure green.
constexpr TColor W = clWhite, R = clRed, G = clLime, B = clBlue;

}  // namespace

TEST(GifPicture, FrameOnASubRectangleDrawsWithItsTableAndTransparency) {
  WatchedImage w;
  Load(w, SubRectangleFrame());
  ASSERT_TRUE(w.warnings.empty()) << w.warnings.front();
  TGIFSubImage* frame = w.image->Images().SubImage(0);
  // The frame stores its four indices row by row, top left first.
  ASSERT_EQ(std::vector<uint8_t>(frame->Data(), frame->Data() + 4), (std::vector<uint8_t>{0, 1, 2, 3}));
  struct Case {
    const char* name;
    TRect rect;
    int size;
    std::vector<TColor> want;
  };
  // The frame sits at (1, 1). At screen size red and lime fill row 1, blue starts row 2, and index
  // 3 lets white through. At 8 x 8 each pixel becomes 2 x 2 and the offset doubles to (2, 2). The
  // last case keeps the scale at 1 but shifts the rectangle by -1, so the 2 x 2 bitmap holds
  // screen pixels (1, 1) to (2, 2).
  const Case cases[] = {
      {"at screen size", Rect(0, 0, 4, 4), 4, {W, W, W, W, W, R, G, W, W, B, W, W, W, W, W, W}},
      {"at twice the size: twice the offset", Rect(0, 0, 8, 8), 8,
       {W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, R, R, G, G, W, W, W, W, R, R, G, G, W, W,
        W, W, B, B, W, W, W, W, W, W, B, B, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W}},
      {"into a rectangle that runs off the bitmap", Rect(-1, -1, 3, 3), 2, {R, G, B, W}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto canvas = WhiteBitmap(c.size, c.size);
    w.image->Draw(canvas->Canvas(), c.rect);
    EXPECT_EQ(Pixels(*canvas), c.want);
  }
  // A frame reaching past a 2 x 2 screen is cut at the screen's edge.
  WatchedImage small;
  std::string bytes = SubRectangleFrame();
  // Bytes 6 and 8 are the low bytes of the screen width and height in the GIF header, and the high
  // bytes are already 0. Only the frame's top-left red pixel lies inside the 2 x 2 screen, at
  // canvas (1, 1), which is entry 5.
  bytes[6] = bytes[8] = 2;
  Load(small, bytes);
  auto clipped = WhiteBitmap(4, 4);
  small.image->Draw(clipped->Canvas(), Rect(0, 0, 2, 2));
  EXPECT_EQ(Pixels(*clipped), (std::vector<TColor>{W, W, W, W, W, R, W, W, W, W, W, W, W, W, W, W}));

  // Without transparency the transparent index shows its colour (black).
  w.image->SetPaintOptions(w.image->PaintOptions() & ~paTransparent);
  auto canvas = WhiteBitmap(4, 4);
  w.image->Draw(canvas->Canvas(), Rect(0, 0, 4, 4));
  // Canvas pixel (2, 2) is the frame's bottom-right pixel, index 3.
  EXPECT_EQ(canvas->Pixel(2, 2), clBlack);
}

TEST(GifPicture, RendersWithTheFramePaletteAndAMaskOnlyWhenNeeded) {
  WatchedImage w;
  Load(w, SubRectangleFrame());
  TGIFSubImage* frame = w.image->Images().SubImage(0);
  TBitmap* bitmap = frame->Bitmap();
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->BitsPerPixel(), 8);
  // The render keeps the indices (a screen of more than 8 bits: no dithering).
  EXPECT_FALSE(w.image->DitherNeeded());
  // The bitmap is the frame's own 2 x 2. Row 1, column 0 holds the raw index 2, which shows that
  // the render did not remap indices.
  EXPECT_EQ(bitmap->ScanLine(1)[0], 2);
  EXPECT_EQ(bitmap->Pixel(1, 0), clLime);
  ASSERT_TRUE(frame->HasMask());
  // In the mask, white marks the transparent pixel and black marks the opaque ones.
  EXPECT_EQ(frame->Mask()->Pixel(1, 1), clWhite);
  EXPECT_EQ(frame->Mask()->Pixel(0, 0), clBlack);

  // Transparent, but no pixel holds the index: no mask, drawn opaque.
  WatchedImage none;
  Load(none, Hex("47 49 46 38 39 61 01 00 01 00 80 00 00 FF 00 00 00 00 FF"
                 " 21 F9 04 01 00 00 01 00 2C 00 00 00 00 01 00 01 00 00 02 02 44 01 00 3B"));
  EXPECT_FALSE(none.image->Images().SubImage(0)->HasMask());
  auto canvas = WhiteBitmap(1, 1);
  none.image->Draw(canvas->Canvas(), Rect(0, 0, 1, 1));
  // The extension names index 1 as transparent, but the only pixel keeps its red.
  EXPECT_EQ(canvas->Pixel(0, 0), clRed);
}

TEST(GifPicture, DitheredRenderUsesTheWebPaletteAndKeepsTheMask) {
  WatchedImage w;
  Load(w, SubRectangleFrame());
  // Setting paDithered makes DitherNeeded true for this picture.
  w.image->SetPaintOptions(paTransparent | paDithered);
  ASSERT_TRUE(w.image->DitherNeeded());
  TGIFSubImage* frame = w.image->Images().SubImage(0);
  TBitmap* bitmap = frame->Bitmap();
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->Pixel(0, 0), clRed);  // pure colours lie on the web cube
  EXPECT_EQ(bitmap->Pixel(1, 0), clLime);
  EXPECT_EQ(bitmap->Pixel(0, 1), clBlue);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_LT(bitmap->ScanLine(y)[x], 216);
  ASSERT_TRUE(frame->HasMask());
  EXPECT_EQ(frame->Mask()->Pixel(1, 1), clWhite);
}

TEST(GifPicture, CopiesToAndFromBitmaps) {
  // A 24-bit bitmap becomes an 8-bit frame with the web palette.
  auto source = WhiteBitmap(3, 2);
  source->SetPixel(0, 0, clRed);
  // Red lies on the web cube but RGB(10, 20, 30) does not, and the remaining four pixels stay
  // white.
  source->SetPixel(1, 0, RGB(10, 20, 30));
  TGIFImage image;
  image.Assign(*source);
  ASSERT_EQ(image.Images().ItemCount(), 1);
  EXPECT_EQ(image.Width(), 3);
  EXPECT_EQ(image.Height(), 2);
  EXPECT_FALSE(image.HasTransparentFrame());
  // The converted picture must also be a file that giflib accepts.
  giflib_reference::Picture reference = giflib_reference::Decode(Save(image));
  ASSERT_TRUE(reference.ok) << reference.error;

  TBitmap back;
  back.Assign(image);
  EXPECT_EQ(back.Width(), 3);
  EXPECT_EQ(back.Pixel(0, 0), clRed);
  const TColor web = back.Pixel(1, 0);  // a colour of the web cube
  // Web cube channels step by 51 (0, 51, ..., 255), so the colour RGB(10, 20, 30) was moved to
  // holds multiples of 51 only.
  EXPECT_TRUE(GetRValue(web) % 51 == 0 && GetGValue(web) % 51 == 0 && GetBValue(web) % 51 == 0) << web;
  EXPECT_EQ(back.Pixel(2, 1), clWhite);

  // A transparent bitmap: its transparent colour becomes the frame's
  // transparent index.
  source->SetTransparentColor(clWhite);
  source->SetTransparent(true);
  TGIFImage transparent;
  transparent.Assign(*source);
  ASSERT_TRUE(transparent.HasTransparentFrame());
  TGIFSubImage* frame = transparent.Images().SubImage(0);
  const int index = frame->GraphicControlExtension()->TransparentIndex();
  // Data()[0] is the red pixel's index.
  EXPECT_EQ(frame->Data()[0], frame->ColorMap().FindColor(0x0000FF));
  EXPECT_EQ(frame->Data()[2], index);
  // Data()[2] is the white pixel at (2, 0), now transparent, while the pixel of RGB(10, 20, 30) at
  // (1, 0) keeps an index of its own.
  EXPECT_NE(frame->Data()[1], index);
  auto canvas = std::make_unique<TBitmap>();
  canvas->SetPixelFormat(pf24bit);
  canvas->SetSize(3, 2);
  // A yellow background shows where transparent pixels let the canvas through.
  canvas->Canvas().Brush().SetColor(clYellow);
  canvas->Canvas().FillRect(Rect(0, 0, 3, 2));
  transparent.Draw(canvas->Canvas(), Rect(0, 0, 3, 2));
  EXPECT_EQ(canvas->Pixel(0, 0), clRed);
  EXPECT_EQ(canvas->Pixel(2, 0), clYellow);

  // An empty picture copies into an empty bitmap.
  TGIFImage empty;
  back.Assign(empty);
  EXPECT_TRUE(back.Empty());
}

TEST(GifPicture, SizeSettersAndCopiesKeepTheRules) {
  WatchedImage w;
  Load(w, SubRectangleFrame());
  EXPECT_THROW(w.image->SetWidth(2), GIFException);
  EXPECT_EQ(w.image->Width(), 4);
  // Growing the screen is accepted, whereas the width of 2 threw and left the width at 4.
  w.image->SetHeight(9);
  EXPECT_EQ(w.image->Height(), 9);

  TGIFImage copy;
  copy.SetReductionDepth(4);
  copy.SetCompressionKind(ckRunLength);
  copy.SetPlaybackSpeed(50);
  w.image->SetPaintOptions(paTiled);
  // Assign takes the frames, transparency and paint options from the source, but the copy keeps
  // its own reduction depth, compression and playback speed, as the expectations below check.
  copy.Assign(*w.image);
  EXPECT_EQ(copy.Images().ItemCount(), 1);
  EXPECT_EQ(copy.PaintOptions(), paTiled);
  EXPECT_EQ(copy.ReductionDepth(), 4);
  EXPECT_EQ(copy.CompressionKind(), ckRunLength);
  EXPECT_EQ(copy.PlaybackSpeed(), 50);
  EXPECT_TRUE(copy.HasTransparentFrame());
  // The copy must still save with run-length compression.
  EXPECT_EQ(Save(copy).size() > 0, true);
}

TEST(GifPicture, PictureHolderLoadsGifFiles) {
  testing_support::TempDir dir;
  WriteFileBytes(dir.File("a.GIF"), SubRectangleFrame());
  TPicture picture;
  // The upper-case extension is still recognised as GIF.
  picture.LoadFromFile(dir.File("a.GIF"));
  ASSERT_TRUE(dynamic_cast<TGIFImage*>(picture.Graphic()));
  EXPECT_EQ(picture.Width(), 4);
  EXPECT_EQ(TPicture::FileFormatDescription("gif"), "GIF Image");
}

// Frames of a real animation, drawn one over the other, against
// ImageMagick's own composition of the same file.
TEST(GifPicture, OptimisedAnimationFramesMatchImageMagicksComposition) {
  REQUIRE_TOOL("convert");
  REQUIRE_TOOL("gifsicle");
  testing_support::TempDir dir;
  // Three frames that differ in a moving square: gifsicle cuts them to
  // sub-rectangles with transparency.
  std::vector<std::string> files;
  for (int i = 0; i < 3; ++i) {
    std::string file = dir.File("f" + std::to_string(i) + ".gif");
    // A 40 x 30 blue screen with a yellow square that moves 8 pixels right per frame, and a green
    // bar along the bottom that grows 10 pixels per frame.
    auto made = RunTool({"convert", "-size", "40x30", "xc:#3060a0", "-fill", "#f0c020", "-draw",
                         "rectangle " + std::to_string(5 + 8 * i) + ",5 " + std::to_string(15 + 8 * i) + ",20",
                         "-fill", "#20a040", "-draw", "rectangle 0,25 " + std::to_string(10 * i + 5) + ",29", file});
    ASSERT_EQ(made.exit_code, 0) << made.output;
    files.push_back(file);
  }
  // "-O2" reduces frames to changed sub-rectangles. "--disposal=none" leaves each frame on screen
  // under the next, which is why the loop below draws onto one canvas without clearing it.
  std::vector<std::string> argv = {"gifsicle", "-O2", "--disposal=none"};
  argv.insert(argv.end(), files.begin(), files.end());
  argv.insert(argv.end(), {"-o", dir.File("anim.gif")});
  auto made = RunTool(argv);
  ASSERT_EQ(made.exit_code, 0) << made.output;
  // "-coalesce" writes each frame as the full screen it shows, into c_0.ppm to c_2.ppm.
  auto coalesced = RunTool({"convert", dir.File("anim.gif"), "-coalesce", "-depth", "8", dir.File("c_%d.ppm")});
  ASSERT_EQ(coalesced.exit_code, 0) << coalesced.output;

  TPicture picture;
  picture.LoadFromFile(dir.File("anim.gif"));
  auto* image = dynamic_cast<TGIFImage*>(picture.Graphic());
  ASSERT_TRUE(image);
  ASSERT_EQ(image->Images().ItemCount(), 3);
  EXPECT_TRUE(image->Images().SubImage(1)->Width() < 40);  // really a sub-rectangle
  auto canvas = WhiteBitmap(40, 30);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    image->Images().SubImage(i)->Draw(canvas->Canvas(), Rect(0, 0, 40, 30), false, true);
    testing_support::PpmPicture want = testing_support::ReadPpm(dir.File("c_" + std::to_string(i) + ".ppm"));
    ASSERT_EQ(want.width, 40);
    int differing = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        const uint8_t* p = want.At(x, y);
        // Counts mismatched pixels, so a single difference fails the frame.
        differing += canvas->Pixel(x, y) != RGB(p[0], p[1], p[2]);
      }
    EXPECT_EQ(differing, 0);
  }
}

// Animations with comments, local tables, transparency and interlacing go
// through the picture and back out the same, as gifsicle and gifdiff see it.
TEST(GifPicture, PeerAnimationsResaveAsTheyWere) {
  REQUIRE_TOOL("convert");
  REQUIRE_TOOL("gifsicle");
  REQUIRE_TOOL("gifdiff");
  testing_support::TempDir dir;
  for (int i = 0; i < 2; ++i) {
    // Two 24 x 16 gradients: the first runs to #000080 in 7 colours, the colour later made
    // transparent, and the second runs to pure blue in 16 colours.
    auto made = RunTool({"convert", "-size", "24x16", "gradient:#ff0000-#0000" + std::string(i ? "ff" : "80"),
                         "-colors", i ? "16" : "7", dir.File("g" + std::to_string(i) + ".gif")});
    ASSERT_EQ(made.exit_code, 0) << made.output;
  }
  // Loop count, comment, transparency, interlacing and delays apply to both frames, and background
  // disposal only to the second, so the copy must keep every kind of extension.
  auto made = RunTool({"gifsicle", "--loopcount=3", "--comment", "made for a test", "--transparent=#000080",
                       "--interlace", "--delay=25", dir.File("g0.gif"), "--disposal=background", "--delay=5",
                       dir.File("g1.gif"), "-o", dir.File("anim.gif")});
  ASSERT_EQ(made.exit_code, 0) << made.output;
  TPicture picture;
  picture.LoadFromFile(dir.File("anim.gif"));
  auto* image = dynamic_cast<TGIFImage*>(picture.Graphic());
  ASSERT_TRUE(image);
  EXPECT_TRUE(image->Images().SubImage(0)->Interlaced());
  picture.SaveToFile(dir.File("copy.gif"));

  auto diff = RunTool({"gifdiff", dir.File("anim.gif"), dir.File("copy.gif")});
  EXPECT_EQ(diff.exit_code, 0) << diff.output;
  auto info = [&](const std::string& file) {
    auto r = RunTool({"gifsicle", "--info", "--extension-info", dir.File(file)});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    // Drops gifsicle's first line, which names the file, so the two reports can be compared.
    return r.output.substr(r.output.find('\n'));  // without the file name
  };
  std::string before = info("anim.gif"), after = info("copy.gif");
  EXPECT_EQ(after, before);
  EXPECT_NE(after.find("interlaced"), std::string::npos) << after;
  EXPECT_NE(after.find("made for a test"), std::string::npos) << after;
}
