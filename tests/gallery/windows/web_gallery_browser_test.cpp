#include <gtest/gtest.h>

#include <algorithm>

#include "gallery/windows/main_window.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/jpeg_image.h"
#include "tests/gallery/gallery_window_fixture.h"
#include "tests/support/ppm_file.h"
#include "tests/support/tools.h"

namespace {

using testing_support::RunTool;

// A written gallery as a real browser shows it.
class WebGalleryInBrowser : public GalleryWindows {
 protected:
  void SetUp() override {
    GalleryWindows::SetUp();
    Form1->RadioButton3->SetChecked(true);
  }

  // Chromium, headless, with a profile of its own and nothing from the network.
  testing_support::ToolResult Chromium(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {
        "chromium", "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
        "--no-first-run", "--disable-background-networking", "--disable-component-update",
        "--disable-sync", "--user-data-dir=" + dir.File("profile" + std::to_string(++runs_))};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return RunTool(argv, 90);
  }

  // The page's DOM after loading, as the browser read it (UTF-8).
  std::string Dom(const std::string& page) {
    return Chromium({"--dump-dom", "file://" + Out(page)}).output;
  }

  // A screenshot of the page, 800 x 600.
  testing_support::PpmPicture Screenshot(const std::string& page) {
    const std::string png = dir.File(page + ".png"), ppm = dir.File(page + ".ppm");
    Chromium({"--window-size=800,600", "--screenshot=" + png, "file://" + Out(page)});
    RunTool({"convert", png, ppm});
    return testing_support::ReadPpm(ppm);
  }

 private:
  int runs_ = 0;
};

// A picture of one colour that no text or page background has.
const uint8_t kRed = 130, kGreen = 30, kBlue = 200;

void WriteSolidJpeg(const std::string& path, int width, int height) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(width, height);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = bitmap.ScanLine(y);
    for (int x = 0; x < width; ++x, row += 3) row[0] = kBlue, row[1] = kGreen, row[2] = kRed;
  }
  TJPEGImage jpeg;
  jpeg.Assign(bitmap);
  jpeg.SaveToFile(path);
}

// Where the picture's colour shows in a screenshot.
struct ColourArea {
  int pixels = 0;
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

ColourArea PictureArea(const testing_support::PpmPicture& shot) {
  ColourArea area;
  const auto near = [](uint8_t a, uint8_t b) { return std::abs(int{a} - int{b}) < 30; };
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const uint8_t* p = shot.At(x, y);
      if (!near(p[0], kRed) || !near(p[1], kGreen) || !near(p[2], kBlue)) continue;
      ++area.pixels;
      area.left = std::min(area.left, x), area.right = std::max(area.right, x);
      area.top = std::min(area.top, y), area.bottom = std::max(area.bottom, y);
    }
  return area;
}

TEST_F(WebGalleryInBrowser, ShowsTheIndexTheThumbnailsAndTheFullPicture) {
  REQUIRE_TOOL("chromium");
  REQUIRE_TOOL("convert");
  for (int i = 0; i < 9; ++i) {
    const std::string path = dir.File("pic" + std::to_string(i) + ".jpg");
    WriteSolidJpeg(path, 200, 150);
    AddEntry(path);
  }
  Form1->ListBox2->Items().SetStrings(0, "K\xC3\xA4hne 5 \xE2\x82\xAC");
  Form1->BitBtn2Click(nullptr);

  const std::string index = Dom("start.html");
  EXPECT_NE(index.find("Pictures: 1 - 9</a>"), std::string::npos) << index;
  // The page declares iso-8859-1: the umlaut byte and the euro's reference
  // read back as the comment's characters.
  const std::string page = Dom("page1.html");
  EXPECT_NE(page.find("K\xC3\xA4hne 5 \xE2\x82\xAC"), std::string::npos) << page;

  // Nine thumbnails of 39 x 29 pixels (20 % of the picture, less one).
  const ColourArea thumbnails = PictureArea(Screenshot("page1.html"));
  EXPECT_GE(thumbnails.pixels, 9 * 39 * 29 * 9 / 10);
  EXPECT_LE(thumbnails.pixels, 9 * 39 * 29 * 11 / 10);
  EXPECT_GE(thumbnails.right - thumbnails.left, 3 * 39);
  EXPECT_GE(thumbnails.bottom - thumbnails.top, 3 * 29);

  const ColourArea picture = PictureArea(Screenshot("th_4_big.html"));
  EXPECT_GE(picture.pixels, 200 * 150 * 95 / 100);
  EXPECT_NEAR(picture.right - picture.left + 1, 200, 2);
  EXPECT_NEAR(picture.bottom - picture.top + 1, 150, 2);
}

}  // namespace
