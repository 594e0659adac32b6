// Tiny files that describe huge frames or very many frames: loading, drawing,
// copying, playing and saving them costs memory only for what the data
// holds and what is drawn, and their pixels still read as the format says.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "gif/gif_image.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "tests/gif/gif_test_support.h"

using namespace gif_testing;

namespace {

int64_t StatusKb(const std::string& field) {
  std::ifstream in("/proc/self/status");
  std::stringstream text;
  text << in.rdbuf();
  std::smatch m;
  std::string all = text.str();
  if (!std::regex_search(all, m, std::regex(field + R"(:\s+(\d+) kB)"))) return -1;
  return std::stoll(m[1]);
}

// How far the peak resident memory rose above the resident memory before
// `work` (the kernel's peak is reset first).
int64_t PeakGrowthMb(const std::function<void()>& work) {
  std::ofstream("/proc/self/clear_refs") << "5";
  int64_t before = StatusKb("VmRSS");
  work();
  return (StatusKb("VmHWM") - before) / 1024;
}

// A 16384 x 16384 screen with a two-colour global table.
const std::string kHugeScreen = "47 49 46 38 39 61 00 40 00 40 80 00 00 00 00 00 FF FF FF";
// One pixel of index 0, then the end code.
const std::string kOnePixel = "02 02 44 01 00";

// Four 16384 x 16384 frames with transparent index 1: 112 bytes.
std::string TransparentFrames() {
  std::string frame = "21 F9 04 01 00 00 01 00 2C 00 00 00 00 00 40 00 40 00 " + kOnePixel;
  return Hex(kHugeScreen + " " + frame + " " + frame + " " + frame + " " + frame + " 3B");
}

// One interlaced 16384 x 16384 frame: 35 bytes.
std::string InterlacedFrame() { return Hex(kHugeScreen + " 2C 00 00 00 00 00 40 00 40 40 " + kOnePixel + " 3B"); }

// A 1 x 1 screen with four transparent 16384 x 16384 frames, each shown for
// three hundredths: 112 bytes.
std::string HugeFramesOnATinyScreen() {
  std::string frame = "21 F9 04 01 03 00 01 00 2C 00 00 00 00 00 40 00 40 00 " + kOnePixel;
  return Hex("47 49 46 38 39 61 01 00 01 00 80 00 00 00 00 00 FF FF FF " + frame + " " + frame + " " + frame + " " +
             frame + " 3B");
}

// 2,680 frames of 200 x 200 on a screen of that size, each holding one
// pixel: 40 KB that claim 107 MB.
std::string ManySmallFrames() {
  std::string bytes = Hex("47 49 46 38 39 61 C8 00 C8 00 80 00 00 00 00 00 FF FF FF");
  const std::string frame = Hex("2C 00 00 00 00 C8 00 C8 00 00 " + kOnePixel);
  for (int i = 0; i < 2680; ++i) bytes += frame;
  return bytes + ";";
}

// AddressSanitizer keeps freed blocks in quarantine, so what a save frees
// frame by frame still counts there.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FREED_MEMORY_COUNTS 1
#endif
#endif
#ifdef FREED_MEMORY_COUNTS
constexpr bool kFreedMemoryCounts = true;
#else
constexpr bool kFreedMemoryCounts = false;
#endif

std::unique_ptr<TBitmap> Canvas24(int width, int height) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(width, height);
  return bitmap;
}

}  // namespace

TEST(GifMemory, EveryUseCostsWhatTheDataHoldsAndWhatIsDrawn) {
  struct Case {
    const char* name;
    std::string bytes;
    int frames;
  };
  const Case cases[] = {
      {"huge frames on a tiny screen", HugeFramesOnATinyScreen(), 4},
      {"many small frames", ManySmallFrames(), 2680},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WatchedImage w;
    EXPECT_LT(PeakGrowthMb([&] { Load(w, c.bytes); }), 64) << "load";
    TGIFImage& image = *w.image;
    ASSERT_EQ(image.Images().ItemCount(), c.frames);
    auto canvas = Canvas24(300, 200);
    EXPECT_LT(PeakGrowthMb([&] { image.Images().SubImage(c.frames - 1)->Draw(canvas->Canvas(), Rect(0, 0, 300, 200), false, true); }), 64)
        << "draw";
    TBitmap copy;
    EXPECT_LT(PeakGrowthMb([&] { copy.Assign(image); }), 64) << "bitmap copy";
    EXPECT_EQ(copy.Width(), image.Width());
    TGIFImage picture;
    EXPECT_LT(PeakGrowthMb([&] { picture.Assign(image); }), 64) << "picture copy";
    const int64_t save = PeakGrowthMb([&] { Save(picture); });
    if (!kFreedMemoryCounts) {
      EXPECT_LT(save, 64) << "save";
    }
  }
  // The painter plays every frame into what it draws on.
  WatchedImage w;
  Load(w, HugeFramesOnATinyScreen());
  int painted = 0;
  w.image->OnFrameEnd = [&](TGIFPainter*) { ++painted; };
  auto canvas = Canvas24(300, 200);
  EXPECT_LT(PeakGrowthMb([&] { w.image->StartPainter(canvas->Canvas(), paAnimate | paTransparent, Rect(0, 0, 300, 200)); }),
            64)
      << "painter";
  EXPECT_EQ(painted, 4);
}

TEST(GifMemory, FramesAreCutAtTheScreensEdge) {
  WatchedImage w;
  Load(w, HugeFramesOnATinyScreen());
  for (int i = 0; i < 4; ++i) {
    TGIFSubImage& frame = *w.image->Images().SubImage(i);
    EXPECT_EQ(frame.Width(), 1);
    EXPECT_EQ(frame.Height(), 1);
    EXPECT_EQ(frame.Data()[0], 0);
  }
  // A frame wholly beyond the screen keeps one pixel at its place; a frame
  // partly beyond it keeps what lies on it.
  WatchedImage beyond;
  Load(beyond, Hex("47 49 46 38 39 61 02 00 02 00 80 00 00 00 00 00 FF FF FF "
                   "2C 05 00 00 00 03 00 01 00 00 02 02 44 01 00 "
                   "2C 01 00 01 00 03 00 03 00 00 02 02 44 01 00 3B"));
  ASSERT_EQ(beyond.image->Images().ItemCount(), 2);
  const TGIFSubImage& off = *beyond.image->Images().SubImage(0);
  EXPECT_EQ(off.Left(), 5);
  EXPECT_EQ(off.Width(), 1);
  EXPECT_EQ(off.Height(), 1);
  TGIFSubImage& part = *beyond.image->Images().SubImage(1);
  EXPECT_EQ(part.Width(), 1);
  EXPECT_EQ(part.Height(), 1);
}

TEST(GifMemory, HugeFramesWithLittleDataLoadInLittleMemory) {
  struct Case {
    const char* name;
    std::string bytes;
    size_t size;
    int frames;
  };
  const Case cases[] = {
      {"four transparent frames", TransparentFrames(), 112, 4},
      {"interlaced frame", InterlacedFrame(), 35, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.bytes.size(), c.size);
    WatchedImage w;
    int64_t growth = PeakGrowthMb([&] { Load(w, c.bytes); });
    EXPECT_LT(growth, 64) << "MB above the baseline";
    ASSERT_EQ(w.image->Images().ItemCount(), c.frames);
    for (int i = 0; i < c.frames; ++i) EXPECT_EQ(w.image->Images().SubImage(i)->DataSize(), int64_t{1} << 28);
    EXPECT_TRUE(w.Warned("Premature end of data"));
  }
}

TEST(GifMemory, UnreachedPixelsOfAHugeTransparentFrameHoldItsIndex) {
  WatchedImage w;
  Load(w, TransparentFrames());
  TGIFSubImage* frame = w.image->Images().SubImage(3);
  const uint8_t* p = frame->Data();
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(p[1], 1);
  EXPECT_EQ(p[(int64_t{1} << 28) - 1], 1);
}
