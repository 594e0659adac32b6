// Animation painters: frames in order with their delays, the loop count,
// disposal, and a clean stop when the picture goes mid-frame (the suite also
// runs under ThreadSanitizer in CI).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "gif/gif_image.h"
#include "platform/core/files.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/messages/event_loop.h"
#include "platform/messages/pumped_wait.h"
#include "tests/gif/gif_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tools.h"

using namespace gif_testing;

namespace {

using Clock = std::chrono::steady_clock;

// Three 2 x 2 frames of one colour each (red, green, blue) with delays of
// 10, 20 and 30 hundredths and a loop extension of `loops` in front of
// frame `loop_frame`.
std::unique_ptr<TGIFImage> ThreeFrames(int loops, const int disposals[3] = nullptr, int loop_frame = 0) {
  auto image = std::make_unique<TGIFImage>();
  const uint32_t colors[3] = {0x0000FF, 0x00FF00, 0xFF0000};
  for (int i = 0; i < 3; ++i) {
    TGIFSubImage& frame = AddFrame(*image, 2, 2, {0, 0, 0, 0}, 1);
    frame.ColorMap().Reset();
    frame.ColorMap().Append(colors[i]);
    if (i == loop_frame) {
      auto loop = std::make_unique<TGIFAppExtNSLoop>(&frame);
      loop->SetLoops(static_cast<uint16_t>(loops));
      frame.Extensions().AddItem(std::move(loop));
    }
    auto control = std::make_unique<TGIFGraphicControlExtension>(&frame);
    control->SetDelayTime(static_cast<uint16_t>(10 * (i + 1)));
    if (disposals) control->SetDisposalMethod(disposals[i]);
    frame.Extensions().AddItem(std::move(control));
  }
  return image;
}

std::unique_ptr<TBitmap> Canvas() {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(2, 2);
  return bitmap;
}

// What the painter's events saw, on the GUI thread.
struct Recorder {
  std::vector<int> frames;
  std::vector<Clock::time_point> times;
  bool ended = false;
  void Watch(TGIFImage& image) {
    image.OnFrameBegin = [this](TGIFPainter* p) {
      frames.push_back(p->ActiveFrame());
      times.push_back(Clock::now());
    };
    image.OnRunEnd = [this](TGIFPainter*) { ended = true; };
  }
};

constexpr TGIFDrawOptions kThreaded = paThreaded | paAnimate | paRepeat | paDirect;

class GifPainter : public ::testing::Test {
 protected:
  void SetUp() override { EnsureEventLoop(); }
};

}  // namespace

TEST_F(GifPainter, FramesInOrderWithTheirDelaysAndTheLoopCount) {
  auto image = ThreeFrames(2);
  Recorder seen;
  seen.Watch(*image);
  auto canvas = Canvas();
  TGIFPainter* painter = image->StartPainter(canvas->Canvas(), kThreaded, Rect(0, 0, 2, 2));
  ASSERT_TRUE(painter);
  painter->Start();
  ASSERT_EQ(PumpedWait([&] { return seen.ended; }, 10000), TWaitResult::wrDone);
  EXPECT_EQ(seen.frames, (std::vector<int>{0, 1, 2, 0, 1, 2}));
  // Delay units of 12 ms: 10, 20 and 30 units after frames 0, 1 and 2, so
  // 1080 ms from the first frame to the last. Checked over the whole run:
  // half of any overrun comes off the next wait, so on a loaded machine a
  // late frame is followed by a short one, but the delays still add up.
  const int total = 120 + 240 + 360 + 120 + 240;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(seen.times.back() - seen.times.front()).count();
  EXPECT_GE(ms, total * 4 / 10);
  EXPECT_LE(ms, total * 3 + 1000);
  EXPECT_EQ(canvas->Pixel(1, 1), clBlue);  // the last frame stays
}

TEST_F(GifPainter, CallersThreadPainterRunsToItsEndInsideTheCall) {
  auto image = ThreeFrames(0);  // endless only on a thread of its own
  image->SetPlaybackSpeed(400);
  Recorder seen;
  seen.Watch(*image);
  auto canvas = Canvas();
  EXPECT_EQ(image->StartPainter(canvas->Canvas(), kThreaded & ~paThreaded, Rect(0, 0, 2, 2)), nullptr);
  EXPECT_TRUE(seen.ended);
  EXPECT_EQ(seen.frames, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(canvas->Pixel(0, 0), clBlue);
}

TEST_F(GifPainter, RepeatsStartAtTheFrameWithTheLoopExtension) {
  auto image = ThreeFrames(2, nullptr, 1);
  image->SetPlaybackSpeed(400);
  Recorder seen;
  seen.Watch(*image);
  auto canvas = Canvas();
  image->StartPainter(canvas->Canvas(), kThreaded & ~paThreaded, Rect(0, 0, 2, 2));
  EXPECT_EQ(seen.frames, (std::vector<int>{0, 1, 2, 1, 2}));
}

TEST_F(GifPainter, DisposalToBackgroundClearsTheFrameArea) {
  const int disposals[3] = {1, 2, 1};
  auto image = ThreeFrames(1, disposals);
  image->SetClearColor(clYellow);
  std::vector<TColor> shown;
  auto canvas = Canvas();
  image->OnFrameEnd = [&](TGIFPainter*) { shown.push_back(canvas->Pixel(0, 0)); };
  image->SetPlaybackSpeed(1000);
  EXPECT_EQ(image->StartPainter(canvas->Canvas(), (kThreaded & ~paThreaded) | paTransparent, Rect(0, 0, 2, 2)),
            nullptr);
  EXPECT_EQ(shown, (std::vector<TColor>{clRed, clLime, clBlue}));
}

TEST_F(GifPainter, TiledDisposalToBackgroundRestoresEveryCell) {
  // A 4 x 4 picture tiled on 10 x 10: a red full frame, a green 2 x 2 frame
  // at (1, 1) disposed to the background, then a blue pixel at (0, 0).
  for (bool transparent : {false, true}) {
    SCOPED_TRACE(transparent ? "transparent" : "opaque");
    TGIFImage image;
    const uint32_t colors[3] = {0x0000FF, 0x00FF00, 0xFF0000};
    const int sides[3] = {4, 2, 1}, places[3] = {0, 1, 0};
    for (int i = 0; i < 3; ++i) {
      TGIFSubImage& frame = AddFrame(image, sides[i], sides[i], std::vector<uint8_t>(sides[i] * sides[i], 0), 1);
      frame.SetBounds(static_cast<uint16_t>(places[i]), static_cast<uint16_t>(places[i]),
                      static_cast<uint16_t>(sides[i]), static_cast<uint16_t>(sides[i]));
      frame.ColorMap().Reset();
      frame.ColorMap().Append(colors[i]);
      auto control = std::make_unique<TGIFGraphicControlExtension>(&frame);
      control->SetDisposalMethod(i == 1 ? 2 : 1);
      frame.Extensions().AddItem(std::move(control));
    }
    image.SetClearColor(clYellow);
    image.SetPlaybackSpeed(1000);
    TBitmap canvas;
    canvas.SetPixelFormat(pf24bit);
    canvas.SetSize(10, 10);
    canvas.Canvas().Brush().SetColor(clGray);
    canvas.Canvas().FillRect(Rect(0, 0, 10, 10));
    TGIFDrawOptions options = (kThreaded & ~paThreaded) | paTiled;
    if (transparent) options |= paTransparent;
    ASSERT_EQ(image.StartPainter(canvas.Canvas(), options, Rect(0, 0, 10, 10)), nullptr);
    // Every green cell, the clipped ones at the edges too, is background
    // again; what lies between the cells keeps the red.
    const TColor background = transparent ? clGray : clYellow;
    for (int x : {1, 5, 9})
      for (int y : {1, 5, 9}) EXPECT_EQ(canvas.Pixel(x, y), background) << x << "," << y;
    EXPECT_EQ(canvas.Pixel(0, 0), clBlue);
    EXPECT_EQ(canvas.Pixel(3, 3), clRed);
    EXPECT_EQ(canvas.Pixel(7, 7), clRed);
  }
}

TEST_F(GifPainter, FreeingThePictureMidFrameStopsThePainterAtOnce) {
  auto image = ThreeFrames(0);  // endless
  image->SetPlaybackSpeed(0);   // each wait lasts until the painter is woken
  Recorder seen;
  seen.Watch(*image);
  auto canvas = Canvas();
  TGIFPainter* painter = image->StartPainter(canvas->Canvas(), kThreaded, Rect(0, 0, 2, 2));
  ASSERT_TRUE(painter);
  painter->Start();
  ASSERT_EQ(PumpedWait([&] { return !seen.frames.empty(); }, 10000), TWaitResult::wrDone);
  // Now painting the first frame or in the endless wait after it: only
  // stopping it ends the painter, so the free returns at all.
  image.reset();
  EXPECT_EQ(seen.frames, std::vector<int>{0});
  EXPECT_FALSE(seen.ended);  // stopped, not run out
}

TEST_F(GifPainter, DrawingAgainOnTheSameCanvasKeepsTheOnePainter) {
  auto image = ThreeFrames(0);
  image->SetPaintOptions(kThreaded | paTransparent);
  auto canvas = Canvas();
  image->Draw(canvas->Canvas(), Rect(0, 0, 2, 2));
  TGIFPainter* first = image->DefaultPainter();
  ASSERT_TRUE(first);
  image->Draw(canvas->Canvas(), Rect(0, 0, 2, 2));
  EXPECT_EQ(image->DefaultPainter(), first);
  // A single frame never gets a painter.
  TGIFImage single;
  AddFrame(single, 2, 2, {0, 1, 1, 0}, 2);
  single.SetPaintOptions(kThreaded);
  single.Draw(canvas->Canvas(), Rect(0, 0, 2, 2));
  EXPECT_EQ(single.DefaultPainter(), nullptr);
}

TEST_F(GifPainter, EveryFrameEndShowsWhatImageMagickCoalesces) {
  REQUIRE_TOOL("convert");
  REQUIRE_TOOL("gifsicle");
  testing_support::TempDir dir;
  // An 8 x 6 animation with disposals 0 to 3, transparent pixels, local
  // tables and a frame partly beyond the screen, as ImageMagick writes it,
  // and the same optimised by gifsicle (sub-rectangles and transparency).
  auto made = testing_support::RunTool(
      {"convert", "-delay", "3", "-dispose", "undefined", "(", "-size", "8x6", "xc:red", "-fill", "white", "-draw",
       "point 2,2", "-transparent", "white", ")", "-dispose", "background", "-page", "+1+1", "-size", "4x3",
       "xc:blue", "-dispose", "previous", "-page", "+6+4", "-size", "4x4", "xc:lime", "-dispose", "none", "-page",
       "+2+2", "(", "-size", "3x3", "xc:yellow", "-fill", "white", "-draw", "point 1,1", "-transparent", "white", ")",
       "-dispose", "background", "-page", "+0+0", "-size", "2x2", "xc:black", "-dispose", "previous", "-page", "+5+0",
       "-size", "3x3", "xc:blue", "-set", "page", "8x6", "-loop", "1", dir.File("made.gif")});
  ASSERT_EQ(made.exit_code, 0) << made.output;
  auto optimised = testing_support::RunTool({"gifsicle", "-O3", dir.File("made.gif"), "-o", dir.File("optimised.gif")});
  ASSERT_EQ(optimised.exit_code, 0) << optimised.output;
  auto info = testing_support::RunTool({"gifsicle", "--info", dir.File("made.gif")});
  for (const char* shown : {"local color table", "disposal background", "disposal previous", "at 6,4"})
    ASSERT_NE(info.output.find(shown), std::string::npos) << shown << " in " << info.output;

  const TColor start = RGB(1, 2, 3);  // what the canvas shows before: where ImageMagick is transparent
  for (const char* name : {"made.gif", "optimised.gif"}) {
    SCOPED_TRACE(name);
    auto coalesced = testing_support::RunTool({"convert", dir.File(name), "-coalesce", "-depth", "8", "rgba:-"});
    ASSERT_EQ(coalesced.exit_code, 0) << coalesced.output;
    const std::string& rgba = coalesced.output;
    TGIFImage image;
    image.LoadFromFile(dir.File(name));
    const int width = image.Width(), height = image.Height();
    ASSERT_EQ(rgba.size(), size_t(4) * width * height * image.Images().ItemCount());
    auto canvas = std::make_unique<TBitmap>();
    canvas->SetPixelFormat(pf24bit);
    canvas->SetSize(width, height);
    canvas->Canvas().Brush().SetColor(start);
    canvas->Canvas().FillRect(Rect(0, 0, width, height));
    std::vector<std::vector<TColor>> shown;
    image.OnFrameEnd = [&](TGIFPainter*) {
      shown.emplace_back();
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) shown.back().push_back(canvas->Pixel(x, y));
    };
    image.StartPainter(canvas->Canvas(), paAnimate | paTransparent, Rect(0, 0, width, height));
    ASSERT_EQ(shown.size(), static_cast<size_t>(image.Images().ItemCount()));
    for (size_t i = 0; i < shown.size(); ++i) {
      for (int p = 0; p < width * height; ++p) {
        const auto* want = reinterpret_cast<const uint8_t*>(rgba.data()) + 4 * (i * width * height + p);
        const TColor expected = want[3] == 0 ? start : RGB(want[0], want[1], want[2]);
        EXPECT_EQ(shown[i][static_cast<size_t>(p)], expected)
            << "frame " << i << " at " << p % width << "," << p / width;
      }
    }
  }
}
