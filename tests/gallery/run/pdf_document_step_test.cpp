#include "gallery/run/pdf_document_step.h"

#include <gtest/gtest.h>

#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include "gallery/run/pdf_page_template.h"
#include "gif/gif_image.h"
#include "gif/gif_io.h"
#include "pdf/report.h"
#include "pdf/report_item.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/jpeg_image.h"
#include "platform/graphics/picture.h"
#include "tests/gallery/recording_reporter.h"
#include "tests/gallery/test_pictures.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/ppm_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tools.h"

using testing_support::RunTool;
using testing_support::TempDir;

namespace {

TEST(PdfDocumentStep, FileNameGetsPdfOnlyWhenItHasNone) {
  const std::pair<const char*, const char*> cases[] = {
      {"/home/anna/galerie", "/home/anna/galerie.pdf"},
      {"/home/anna/galerie.PDF", "/home/anna/galerie.PDF"},
      {"/home/anna/galerie.pdf", "/home/anna/galerie.pdf"},
      {"/home/anna/alt.pdf.kopie", "/home/anna/alt.pdf.kopie"},  // anywhere in the name
      {"/home/anna/galerie.Pdf", "/home/anna/galerie.Pdf.pdf"},
      {"/home/anna/urlaub.txt", "/home/anna/urlaub.txt.pdf"},
  };
  for (auto [chosen, expected] : cases) EXPECT_EQ(PdfDocumentFileName(chosen), expected);
}

// A number attribute of the first word in pdftotext's box listing, read
// without the user's locale.
double Attribute(const std::string& listing, const std::string& name) {
  const size_t at = listing.find(name + "=\"", listing.find("<word "));
  if (at == std::string::npos) return -1;
  const char* start = listing.c_str() + at + name.size() + 2;
  double value = -1;
  std::from_chars(start, start + 20, value);
  return value;
}

// The main window's side of the step: prepared pictures in a temporary
// folder, a save dialog that answers with a name, and what the step reported.
class PdfDocumentStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.Title = "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln";
    window.Author = "J\xC3\xBCrgen";
    window.Date = "12.12.2026";
    window.RunSaveDialog = [this](std::string& name) {
      ++dialogs;
      name = answer;
      return !answer.empty();
    };
    window.ShowProgress = [this](int position, int max) { progress.emplace_back(position, max); };
  }
  void AddPicture(int width, int height, const std::string& comment) {
    const std::string path = dir.File(std::to_string(window.Pictures.size()) + ".jpg");
    WriteTestJpeg(path, width, height);
    window.Pictures.push_back(path);
    window.Sources.push_back("/home/anna/Bilder/" + comment + ".jpg");
    window.Comments.push_back(comment);
    sizes.emplace_back(width, height);
  }
  bool Run() { return WriteGalleryDocument(report, page_template, window, reporter); }
  std::string Pdf() const { return dir.File("galerie.pdf"); }

  TempDir dir;
  TPReport report;
  TPdfPageTemplate page_template;
  TPdfDocumentWindow window;
  std::string answer = dir.File("galerie");
  int dialogs = 0;
  std::vector<std::pair<int, int>> progress;
  TRecordingReporter reporter;
  std::vector<std::string>& messages = reporter.messages;
  std::vector<std::pair<int, int>> sizes;
};

TEST_F(PdfDocumentStepTest, OnePagePerPictureWithItsCaption) {
  REQUIRE_TOOL("pdfinfo");
  REQUIRE_TOOL("pdftotext");
  REQUIRE_TOOL("qpdf");
  AddPicture(64, 48, "Dom");
  AddPicture(40, 70, "Rhein");
  AddPicture(90, 30, "Br\xC3\xBC" "cke");
  window.Captions = true;
  ASSERT_TRUE(Run());
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));

  auto check = RunTool({"qpdf", "--check", Pdf()});
  EXPECT_EQ(check.exit_code, 0) << check.output;
  auto info = RunTool({"pdfinfo", "-enc", "UTF-8", "-f", "1", "-l", "3", Pdf()});
  for (std::string line : {"Title:           Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln\n", "Author:          J\xC3\xBCrgen\n",
                           "Keywords:        Datum: 12.12.2026\n", "Pages:           3\n"})
    EXPECT_NE(info.output.find(line), std::string::npos) << line << info.output;
  for (size_t i = 0; i < sizes.size(); ++i) {
    const std::string line = "Page    " + std::to_string(i + 1) + " size:  " + std::to_string(sizes[i].first + 10) +
                             " x " + std::to_string(sizes[i].second + 50) + " pts";
    EXPECT_NE(info.output.find(line), std::string::npos) << line << "\n" << info.output;
  }
  for (size_t i = 0; i < sizes.size(); ++i) {
    const std::string page = std::to_string(i + 1);
    auto text = RunTool({"pdftotext", "-enc", "UTF-8", "-f", page, "-l", page, "-layout", Pdf(), "-"});
    EXPECT_NE(text.output.find(window.Comments[i]), std::string::npos) << page << ": " << text.output;
  }
}

TEST_F(PdfDocumentStepTest, CaptionIsCentredUnderThePicture) {
  REQUIRE_TOOL("pdftotext");
  AddPicture(200, 40, "Dom");
  window.Captions = true;
  ASSERT_TRUE(Run());
  auto boxes = RunTool({"pdftotext", "-bbox", Pdf(), "-"});
  // The word's box: centred on the picture (x 5..205), 10 below it (y 45).
  ASSERT_NE(boxes.output.find("<word "), std::string::npos) << boxes.output;
  const double x_min = Attribute(boxes.output, "xMin"), y_min = Attribute(boxes.output, "yMin");
  const double x_max = Attribute(boxes.output, "xMax");
  EXPECT_NEAR((x_min + x_max) / 2, 105, 1.5);
  EXPECT_GT(y_min, 45);
  EXPECT_LT(y_min, 60);
}

// Every word of pdftotext's box listing with its left and right edge.
struct TBoxedWord {
  std::string text;
  double left, right;
};
std::vector<TBoxedWord> BoxedWords(const std::string& listing) {
  std::vector<TBoxedWord> words;
  for (size_t at = listing.find("<word "); at != std::string::npos; at = listing.find("<word ", at + 1)) {
    const size_t end = listing.find("</word>", at);
    const std::string one = listing.substr(at, end - at);
    const size_t text = one.find('>') + 1;
    words.push_back({one.substr(text), Attribute(one, "xMin"), Attribute(one, "xMax")});
  }
  return words;
}

// A caption wider than the page wraps onto further lines within it, so
// every word is in the document; a word wider than a line is broken.
TEST_F(PdfDocumentStepTest, ALongCaptionWrapsWithinThePage) {
  REQUIRE_TOOL("pdfinfo");
  REQUIRE_TOOL("pdftotext");
  const std::string caption =
      "Der Dom am Abend vom Rheinufer aus gesehen, mit der Hohenzollernbr\xC3\xBC" "cke davor "
      "und Donaudampfschifffahrtsgesellschaftskapit\xC3\xA4nsm\xC3\xBCtzen";
  AddPicture(120, 40, caption);
  window.Captions = true;
  ASSERT_TRUE(Run());
  auto info = RunTool({"pdfinfo", Pdf()});
  const size_t size = info.output.find("Page size:       130 x ");
  ASSERT_NE(size, std::string::npos) << info.output;
  EXPECT_GT(std::stoi(info.output.substr(size + 23)), 40 + 50 + 3 * 12) << "a line more for each line";

  auto boxes = RunTool({"pdftotext", "-enc", "UTF-8", "-bbox", Pdf(), "-"});
  std::string joined;
  for (const TBoxedWord& word : BoxedWords(boxes.output)) {
    EXPECT_GE(word.left, 0) << word.text;
    EXPECT_LE(word.right, 130) << word.text;
    joined += word.text;
  }
  std::string expected = caption;
  std::erase(expected, ' ');
  EXPECT_EQ(joined, expected);
}

TEST_F(PdfDocumentStepTest, WithoutCaptionsPagesAreTenLargerAndWordless) {
  REQUIRE_TOOL("pdfinfo");
  REQUIRE_TOOL("pdftotext");
  REQUIRE_TOOL("pdftoppm");
  AddPicture(64, 48, "Dom");
  AddPicture(30, 20, "Rhein");
  ASSERT_TRUE(Run());
  auto info = RunTool({"pdfinfo", "-f", "1", "-l", "2", Pdf()});
  EXPECT_NE(info.output.find("Page    1 size:  74 x 58 pts"), std::string::npos) << info.output;
  EXPECT_NE(info.output.find("Page    2 size:  40 x 30 pts"), std::string::npos) << info.output;
  auto text = RunTool({"pdftotext", Pdf(), "-"});
  EXPECT_EQ(text.output.find_first_not_of("\n\f "), std::string::npos) << text.output;

  // The picture lies 5 in from the top-left corner, as prepared.
  auto render = RunTool({"pdftoppm", "-r", "72", "-f", "1", "-l", "1", Pdf(), dir.File("page")});
  ASSERT_EQ(render.exit_code, 0) << render.output;
  const auto page = testing_support::ReadPpm(dir.File("page-1.ppm"));
  ASSERT_EQ(page.width, 74);
  TJPEGImage jpeg;
  jpeg.LoadFromFile(window.Pictures[0]);
  TBitmap pixels;
  pixels.Assign(jpeg);
  EXPECT_LT(testing_support::MeanDifference(page, 5, 5, 64, 48, [&](int x, int y) { return pixels.Pixel(x, y); }), 12);
}

// Pages beyond what viewers show (14,400 points a side) are scaled down to
// fit, the picture with them; smaller pages keep their size.
TEST_F(PdfDocumentStepTest, PagesBeyondTheViewersLimitAreScaledToFit) {
  REQUIRE_TOOL("pdfinfo");
  window.Captions = false;
  AddPicture(16000, 200, "Panorama");
  AddPicture(14390, 300, "Genau");
  ASSERT_TRUE(Run());
  auto info = RunTool({"pdfinfo", "-f", "1", "-l", "2", Pdf()});
  EXPECT_NE(info.output.find("Page    1 size:  14400 x 189 pts"), std::string::npos) << info.output;
  EXPECT_NE(info.output.find("Page    2 size:  14400 x 310 pts"), std::string::npos) << info.output;
}

// With captions on, the scaled picture fills only its band at the top and
// the caption shows below it, as on every other page.
TEST_F(PdfDocumentStepTest, ScaledPagesKeepTheCaptionBelowThePicture) {
  REQUIRE_TOOL("pdfinfo");
  REQUIRE_TOOL("pdftotext");
  REQUIRE_TOOL("pdftoppm");
  REQUIRE_TOOL("qpdf");
  window.Captions = true;
  AddPicture(16000, 200, "Panorama");  // scaled by 14390 / 16000: 14390 x 179
  ASSERT_TRUE(Run());
  auto check = RunTool({"qpdf", "--check", Pdf()});
  EXPECT_EQ(check.exit_code, 0) << check.output;
  auto info = RunTool({"pdfinfo", Pdf()});
  EXPECT_NE(info.output.find("Page size:       14400 x 229 pts"), std::string::npos) << info.output;
  auto boxes = RunTool({"pdftotext", "-bbox", Pdf(), "-"});
  ASSERT_NE(boxes.output.find("<word "), std::string::npos) << boxes.output;
  EXPECT_GT(Attribute(boxes.output, "yMin"), 5 + 179);
  EXPECT_LT(Attribute(boxes.output, "yMax"), 229);

  // The left end of the page: the picture at its scale in its band, white below.
  auto render = RunTool({"pdftoppm", "-r", "72", "-x", "0", "-y", "0", "-W", "200", "-H", "229", Pdf(),
                         dir.File("page")});
  ASSERT_EQ(render.exit_code, 0) << render.output;
  const auto page = testing_support::ReadPpm(dir.File("page-1.ppm"));
  ASSERT_EQ(page.height, 229);
  const double scale = 14390.0 / 16000;
  TJPEGImage jpeg;
  jpeg.LoadFromFile(window.Pictures[0]);
  TBitmap pixels;
  pixels.Assign(jpeg);
  EXPECT_LT(testing_support::MeanDifference(page, 5, 5, 190, 177, [&](int x, int y) {
              return pixels.Pixel(static_cast<int>(x / scale), static_cast<int>(y / scale));
            }), 12);
  EXPECT_LT(testing_support::MeanDifference(page, 0, 186, 200, 43, [](int, int) { return clWhite; }), 1);
}

TEST_F(PdfDocumentStepTest, CancelledDialogWritesAndShowsNothing) {
  AddPicture(20, 20, "Dom");
  answer.clear();
  EXPECT_FALSE(Run());
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(progress.empty());
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(report.IsOpen());
  EXPECT_EQ(FindFiles(dir.Folder(), "*.pdf*"), std::vector<std::string>{});
}

TEST_F(PdfDocumentStepTest, FailedWriteKeepsTheOldDocumentAndSaysSo) {
  AddPicture(64, 48, "Dom");
  WriteFileBytes(Pdf(), "old document");
  {
    testing_support::FileSizeLimit limit(1000);  // the pictures are written, the document is not
    EXPECT_FALSE(Run());
  }
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("Die Datei kann nicht erstellt werden.", 0), 0u);
  EXPECT_EQ(ReadFileBytes(Pdf()), "old document");
  EXPECT_FALSE(report.IsOpen());
}

// The failure names the picture of the list, not the run's own file of it.
TEST_F(PdfDocumentStepTest, UnreadablePictureEndsTheRunAndTheNextRunWorks) {
  AddPicture(20, 20, "Dom");
  WriteFileBytes(window.Pictures[0], "not a picture");
  try {
    Run();
    ADD_FAILURE() << "no exception";
  } catch (const EInvalidGraphic& e) {
    EXPECT_NE(e.Message().find("\"" + window.Sources[0] + "\""), std::string::npos) << e.Message();
    EXPECT_EQ(e.Message().find(window.Pictures[0]), std::string::npos) << e.Message();
  }
  EXPECT_FALSE(report.IsOpen());
  EXPECT_FALSE(FileExists(Pdf()));
  WriteTestJpeg(window.Pictures[0], 20, 20);
  EXPECT_TRUE(Run());  // title and author can be set again
  EXPECT_TRUE(FileExists(Pdf()));
}

TEST_F(PdfDocumentStepTest, NoPicturesAsksNothing) {
  EXPECT_FALSE(Run());
  EXPECT_EQ(dialogs, 0);
  EXPECT_TRUE(messages.empty());
}

// An item whose printing fails, as a page may.
class FailingItem : public TPRItem {
 public:
  void Print(TPRCanvas&, const TRect&) override { throw Exception("out of resources"); }
};

TEST_F(PdfDocumentStepTest, PagesThatFailToPrintAreNamedWithTheReasonAtTheEnd) {
  REQUIRE_TOOL("pdfinfo");
  AddPicture(20, 20, "Dom");
  AddPicture(30, 30, "Rhein");
  AddPicture(40, 40, "Turm");
  FailingItem failing;
  int pages = 0;
  window.ProcessMessages = [&] {
    ++pages;
    failing.SetParent(pages == 2 ? &page_template.PRLayoutPanel1 : nullptr);
  };
  ASSERT_TRUE(Run());
  auto info = RunTool({"pdfinfo", Pdf()});
  EXPECT_NE(info.output.find("Pages:           3\n"), std::string::npos) << info.output;  // the failed page is incomplete
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            "Diese Bilder fehlen im PDF-Dokument / These pictures are missing from the PDF document:\n"
            "/home/anna/Bilder/Rhein.jpg: out of resources");
}

TEST_F(PdfDocumentStepTest, TransparentColourOfAGifPictureBecomesWhite) {
  REQUIRE_TOOL("pdftoppm");
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(40, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) bitmap.SetPixel(x, y, x < 20 ? clLime : clBlue);
  bitmap.SetTransparentColor(clLime);
  bitmap.SetTransparent(true);
  TGIFImage gif;
  gif.Assign(bitmap);
  ASSERT_TRUE(gif.HasTransparentFrame());
  gif.SaveToFile(dir.File("0.gif"));
  window.Pictures.push_back(dir.File("0.gif"));
  ASSERT_TRUE(Run());
  RunTool({"pdftoppm", "-r", "72", Pdf(), dir.File("page")});
  const auto page = testing_support::ReadPpm(dir.File("page-1.ppm"));
  EXPECT_LT(testing_support::MeanDifference(page, 6, 6, 12, 28, [](int, int) { return clWhite; }), 8);
  EXPECT_LT(testing_support::MeanDifference(page, 27, 6, 12, 28, [](int, int) { return clBlue; }), 8);
}

// A prepared animation's page shows its first frame, read alone: frames
// that together claim more than a whole load takes (the cap lowered to one
// screen here) leave the page as it is, and a later transparent frame still
// lays the picture on white.
TEST_F(PdfDocumentStepTest, AGifPageReadsOnlyTheFirstFrame) {
  REQUIRE_TOOL("pdftoppm");
  REQUIRE_TOOL("qpdf");
  // A 40 x 40 screen of blue and black; the first frame covers its left
  // half in blue, five transparent frames the whole screen, each frame
  // coding one pixel.
  const std::string one_pixel("\x02\x02\x44\x01\x00", 5);  // index 0, then the end code
  std::string bytes = std::string("GIF89a\x28\x00\x28\x00\x80\x00\x00" "\x00\x00\xFF\x00\x00\x00", 19) +
                      std::string("\x2C\x00\x00\x00\x00\x14\x00\x28\x00\x00", 10) + one_pixel;
  for (int i = 0; i < 5; ++i)
    bytes += std::string("\x21\xF9\x04\x01\x00\x00\x01\x00" "\x2C\x00\x00\x00\x00\x28\x00\x28\x00\x00", 18) +
             one_pixel;
  bytes += ";";
  WriteFileBytes(dir.File("0.gif"), bytes);
  const int64_t cap = GIFMaximumPixels();
  SetGIFMaximumPixels(40 * 40);
  struct Restore {
    int64_t cap;
    ~Restore() { SetGIFMaximumPixels(cap); }
  } restore{cap};
  TGIFImage whole;
  EXPECT_THROW(whole.LoadFromFile(dir.File("0.gif")), Exception);
  window.Pictures.push_back(dir.File("0.gif"));
  ASSERT_TRUE(Run());
  EXPECT_TRUE(messages.empty()) << messages[0];
  auto check = RunTool({"qpdf", "--check", Pdf()});
  EXPECT_EQ(check.exit_code, 0) << check.output;
  RunTool({"pdftoppm", "-r", "72", Pdf(), dir.File("page")});
  const auto page = testing_support::ReadPpm(dir.File("page-1.ppm"));
  EXPECT_LT(testing_support::MeanDifference(page, 6, 6, 18, 38, [](int, int) { return clBlue; }), 8);
  EXPECT_LT(testing_support::MeanDifference(page, 26, 6, 18, 38, [](int, int) { return clWhite; }), 8);
}

}  // namespace
