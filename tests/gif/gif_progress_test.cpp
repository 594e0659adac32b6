// Every long step of a GIF picture tells its listener where it starts and,
// whether it finishes or fails, where it ends: exactly once each.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gif/gif_exception.h"
#include "gif/gif_image.h"
#include "gif/gif_sub_image.h"
#include "platform/core/streams.h"
#include "platform/graphics/bitmap.h"
#include "tests/gif/gif_test_support.h"

using namespace gif_testing;

namespace {

// One progress report: its stage and percentage.
struct Event {
  TProgressStage stage;
  int percent;
};

// A 2 x 2 picture of four colours.
std::string SmallPicture() {
  TGIFImage image;
  AddFrame(image, 2, 2, {0, 1, 2, 3}, 4);
  return Save(image);
}

// Loads straight from a memory stream, without a warning listener.
void LoadBytes(TGIFImage& image, const std::string& bytes) {
  TMemoryStream stream;
  stream.WriteString(bytes);
  stream.SetPosition(0);
  image.LoadFromStream(stream);
}

// message selects which reports belong to the step, and fails marks steps that must throw.
struct Step {
  const char* name;
  TGIFStringId message;
  bool fails;
  std::function<void(TGIFImage& watched)> run;
};

TEST(GifProgress, EveryStepStartsOnceAndEndsOnceAtItsOutcome) {
  const std::string bytes = SmallPicture();
  // The cut file holds only the first half of the bytes and must throw while loading.
  const Step steps[] = {
      {"load", sProgressLoading, false, [&](TGIFImage& image) { LoadBytes(image, bytes); }},
      {"load of a cut file", sProgressLoading, true,
       [&](TGIFImage& image) { LoadBytes(image, bytes.substr(0, bytes.size() / 2)); }},
      {"save", sProgressSaving, false,
       [&](TGIFImage& image) {
         LoadBytes(image, bytes);
         Save(image);
       }},
      {"copy", sProgressCopying, false,
       [&](TGIFImage& image) {
         LoadBytes(image, bytes);
         TGIFImage copy;
         copy.Assign(image);  // the copy reports to the source's listener
       }},
      {"render", sProgressRendering, false,
       [&](TGIFImage& image) {
         LoadBytes(image, bytes);
         image.Images().SubImage(0)->Bitmap();
       }},
      {"conversion of a bitmap", sProgressConverting, false,
       [&](TGIFImage& image) {
         TBitmap bitmap;
         bitmap.SetPixelFormat(pf24bit);
         bitmap.SetSize(3, 2);
         bitmap.SetPixel(1, 1, clRed);
         image.Assign(bitmap);
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // A fresh picture and event list per step, so reports of earlier steps cannot mix in.
    TGIFImage image;
    std::vector<Event> events;
    const std::string message = GIFString(step.message);
    image.OnProgress = [&](TPersistent*, TProgressStage stage, int percent, bool, const std::string& text) {
      // Only reports with this step's text count, so for example the loading inside the save step
      // does not disturb the saving sequence.
      if (text == message) events.push_back({stage, percent});
    };
    if (step.fails)
      EXPECT_ANY_THROW(step.run(image));
    else
      step.run(image);
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.front().stage, TProgressStage::psStarting);
    EXPECT_EQ(events.front().percent, 0);
    EXPECT_EQ(events.back().stage, TProgressStage::psEnding);
    // Success ends at 100 and failure at 0, but both must end.
    EXPECT_EQ(events.back().percent, step.fails ? 0 : 100);
    // Everything between the first and last report must be a running report.
    for (size_t i = 1; i + 1 < events.size(); ++i) EXPECT_EQ(events[i].stage, TProgressStage::psRunning) << i;
  }
}

}  // namespace
