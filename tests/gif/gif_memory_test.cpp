// Tiny files that describe huge frames: loading them costs memory only for
// what the data holds, and their pixels still read as the format says.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "gif/gif_image.h"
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

}  // namespace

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
