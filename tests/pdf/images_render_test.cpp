/*
 * Writes a five-page document, one picture filling each page, and checks it with external tools.
 * The image listing must report size, colour space and encoding. Extraction must return the first
 * JPEG byte for byte, and rasterised pages must match their source pixels.
 */
#include <gtest/gtest.h>

#include "pdf/pdf_doc.h"
#include "pdf/pdf_jpeg_image.h"
#include "platform/core/files.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/jpeg_image.h"
#include "tests/pdf/document_fixture.h"
#include "tests/support/ppm_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tools.h"

using pdf_testing::TestData;
using testing_support::RunTool;

namespace {

constexpr int kWidth = 32;
constexpr int kHeight = 24;

// A 24-bit picture with a colour ramp in both directions.
std::unique_ptr<TBitmap> RampBitmap() {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      bitmap->SetPixel(x, y, RGB(static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 10), 128));
  return bitmap;
}

// Each picture on a page of its own size, drawn over the whole page.
struct Picture {
  const char* name;
  std::unique_ptr<TPdfImage> image;
};

// Each page is kWidth by kHeight points, and its image is added under the picture's name before
// being drawn over the full page.
std::string WritePictures(const testing_support::TempDir& dir, std::vector<Picture>& pictures) {
  TPdfDoc doc;
  doc.SetPageWidth(kWidth);
  doc.SetPageHeight(kHeight);
  doc.InitDocument();
  for (auto& picture : pictures) {
    doc.AddPage();
    doc.AddImage(picture.name, std::move(picture.image));
    doc.GetCanvas().DrawXObject(picture.name, 0, 0, kWidth, kHeight);
  }
  const std::string path = dir.File("pictures.pdf");
  // The stream is destroyed when the function returns, before any tool reads the path.
  TFileStream file(path, TFileStream::fmCreate);
  doc.SaveToStream(file);
  return path;
}

// Page order is fixed: the three JPEG files, the 24-bit ramp, then the ramp as 8-bit, which the
// listing reports as indexed.
std::vector<Picture> AllKinds() {
  std::vector<Picture> pictures;
  for (const char* file : {"picture.jpg", "gray.jpg", "cmyk.jpg"})
    pictures.push_back({file, JpegImageObject(ReadFileBytes(TestData(file)), kWidth, kHeight)});
  auto ramp = RampBitmap();
  pictures.push_back({"ramp", MakeImage(*ramp, "Pdf-Bitmap")});
  // The first image was made before this change, so it stays 24-bit RGB.
  ramp->SetPixelFormat(pf8bit);
  pictures.push_back({"ramp8", MakeImage(*ramp, "Pdf-Bitmap")});
  return pictures;
}

}  // namespace

TEST(PdfImagesWithPeers, PdfimagesListsSizeColourAndEncoding) {
  REQUIRE_TOOL("pdfimages");
  testing_support::TempDir dir;
  auto pictures = AllKinds();
  auto result = RunTool({"pdfimages", "-list", WritePictures(dir, pictures)});
  ASSERT_EQ(result.exit_code, 0) << result.output;
  const char* expected[] = {"image      32    24  rgb     3   8  jpeg", "image      32    24  gray    1   8  jpeg",
                            "image      32    24  cmyk    4   8  jpeg", "image      32    24  rgb     3   8  image",
                            "image      32    24  index   1   8  image"};
  std::istringstream lines(result.output);
  std::string line;
  // The first two output lines are the listing's header and are skipped.
  std::getline(lines, line);
  std::getline(lines, line);
  for (const char* row : expected) {
    ASSERT_TRUE(std::getline(lines, line)) << result.output;
    EXPECT_NE(line.find(row), std::string::npos) << row << "\n" << result.output;
  }
}

TEST(PdfImagesWithPeers, PdfimagesExtractsTheJpegUnchanged) {
  REQUIRE_TOOL("pdfimages");
  testing_support::TempDir dir;
  auto pictures = AllKinds();
  // Only page 1 is extracted, and -all keeps the JPEG in its own format, so x-000.jpg must equal
  // the source file.
  auto result = RunTool({"pdfimages", "-all", "-f", "1", "-l", "1", WritePictures(dir, pictures), dir.File("x")});
  ASSERT_EQ(result.exit_code, 0) << result.output;
  EXPECT_EQ(ReadFileBytes(dir.File("x-000.jpg")), ReadFileBytes(TestData("picture.jpg")));
}

TEST(PdfImagesWithPeers, PagesRenderLikeTheirPictures) {
  REQUIRE_TOOL("pdftoppm");
  testing_support::TempDir dir;
  auto pictures = AllKinds();
  const std::string pdf = WritePictures(dir, pictures);
  // At 72 dpi a point is a pixel, so each page rasterises to 32 by 24 pixels.
  auto result = RunTool({"pdftoppm", "-r", "72", pdf, dir.File("page")});
  ASSERT_EQ(result.exit_code, 0) << result.output;

  TJPEGImage jpeg;
  TBitmap colour, gray;
  jpeg.LoadFromFile(TestData("picture.jpg"));
  colour.Assign(jpeg);
  jpeg.LoadFromFile(TestData("gray.jpg"));
  gray.Assign(jpeg);
  auto ramp = RampBitmap();
  auto indexed = RampBitmap();
  indexed->SetPixelFormat(pf8bit);
  struct Case {
    const char* page;
    std::function<TColor(int, int)> source;
  } cases[] = {
      {"page-1.ppm", [&](int x, int y) { return colour.Pixel(x, y); }},
      {"page-2.ppm", [&](int x, int y) { return gray.Pixel(x, y); }},
      {"page-3.ppm", [](int, int) { return RGB(200, 40, 60); }},  // the CMYK picture's one colour
      {"page-4.ppm", [&](int x, int y) { return ramp->Pixel(x, y); }},
      {"page-5.ppm", [&](int x, int y) { return indexed->Pixel(x, y); }},
  };
  for (const auto& c : cases) {
    const auto page = testing_support::ReadPpm(dir.File(c.page));
    ASSERT_EQ(page.width, kWidth) << c.page;
    ASSERT_EQ(page.height, kHeight) << c.page;
    ASSERT_EQ(page.rgb.size(), static_cast<size_t>(kWidth * kHeight * 3)) << c.page;
    // A mean colour difference below 12 is a tolerance, not exact equality.
    EXPECT_LT(testing_support::MeanDifference(page, 0, 0, kWidth, kHeight, c.source), 12) << c.page;
  }
}
