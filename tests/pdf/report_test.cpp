/*
 * Tests the report object that gathers printed pages into a PDF document and writes it to a file.
 * StartReport opens a document, PrintPage adds pages, FinishReport writes the file and closes on
 * success, and DiscardReport drops the document. Document settings can change only while no
 * document is open. Write failures are produced through folder permissions, a missing folder and a
 * file-size limit. The ReportWithPeers fixture builds a two-page picture report that qpdf,
 * pdfinfo, pdftotext and pdftoppm must accept and render as laid out.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#include "pdf/pdf_exceptions.h"
#include "pdf/report.h"
#include "pdf/report_image.h"
#include "pdf/report_label.h"
#include "pdf/report_page.h"
#include "pdf/report_panels.h"
#include "platform/core/files.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/jpeg_image.h"
#include "tests/pdf/document_fixture.h"
#include "tests/pdf/raised_message.h"
#include "tests/pdf/report_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/ppm_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tools.h"

using pdf_testing::MessageOf;
using pdf_testing::MessageRecorder;
using testing_support::RunTool;

namespace {

// An empty page of the given size.
void PrintBlankPage(TPReport& report, int width, int height) {
  TPRPage page;
  page.SetBounds(0, 0, width, height);
  // Raises EPdfInvalidOperation when no report has been started.
  report.PrintPage(page);
}

// Writes a one-page 596 x 842 report to path, expects FinishReport to succeed and returns the
// file's bytes.
std::string WriteBlank(TPReport& report, const std::string& path) {
  report.SetFileName(path);
  report.StartReport();
  PrintBlankPage(report, 596, 842);
  EXPECT_TRUE(report.FinishReport());
  return ReadFileBytes(path);
}

// Before StartReport, FinishReport and PrintPage raise; while a document is open every setter
// raises with its own name in the message. After DiscardReport closes the document, a second
// discard does nothing and setters work again.
TEST(Report, RefusesWhatItsStateDoesNotAllow) {
  TPReport report;
  EXPECT_EQ(MessageOf<EInvalidOperation>([&] { report.FinishReport(); }), "document is null..");
  EXPECT_EQ(MessageOf<EPdfInvalidOperation>([&] { PrintBlankPage(report, 10, 10); }),
            "PrintPage --document is null..");
  report.SetTitle("Vorher");
  report.StartReport();
  struct Case {
    std::function<void()> set;
    const char* message;
  } cases[] = {
      {[&] { report.SetAuthor("a"); }, "SetAuthor --invalid operation."},
      {[&] { report.SetCreationDate(1); }, "SetCreationDate --invalid operation."},
      {[&] { report.SetCreator("c"); }, "SetCreator --invalid operation."},
      {[&] { report.SetKeywords("k"); }, "SetKeyWords --invalid operation."},
      {[&] { report.SetModDate(1); }, "SetModDate --invalid operation."},
      {[&] { report.SetSubject("s"); }, "SetSubject --invalid operation."},
      {[&] { report.SetTitle("t"); }, "SetTitle --invalid operation."},
      {[&] { report.SetPageLayout(plOneColumn); }, "SetPageLayout --invalid operation."},
      {[&] { report.SetPageMode(pmUseThumbs); }, "SetPageMode --invalid operation."},
      {[&] { report.SetNonFullScreenPageMode(pmUseThumbs); }, "SetNonFullScreenPageMode --invalid operation."},
      {[&] { report.SetUseOutlines(true); }, "SetUseOutlines --invalid operation."},
      {[&] { report.SetViewerPreference({vpFitWindow}); }, "SetViewerPreference --invalid operation."},
  };
  for (const Case& c : cases) EXPECT_EQ(MessageOf<EPdfInvalidOperation>(c.set), c.message);
  // The refused setters changed nothing: the title from before the start and the empty author
  // remain.
  EXPECT_EQ(report.Title(), "Vorher");
  EXPECT_EQ(report.Author(), "");
  EXPECT_EQ(report.NonFullScreenPageMode(), pmUseNone);
  report.DiscardReport();
  report.DiscardReport();  // nothing open: nothing happens
  report.SetTitle("Nachher");
  EXPECT_EQ(report.Title(), "Nachher");
}

TEST(Report, WritesTheDocumentSettings) {
  testing_support::TempDir dir;
  TPReport report;
  report.SetTitle("Gr\xC3\xBC\xC3\x9F" "e");
  report.SetKeywords("Datum: 12.12.2026");
  report.SetCreationDate(46368.5);  // 12 Dec 2026, noon
  report.SetNonFullScreenPageMode(pmFullScreen);
  // pmFullScreen is not taken as the non-full-screen mode, so the default pmUseNone stays.
  EXPECT_EQ(report.NonFullScreenPageMode(), pmUseNone);
  std::string file = WriteBlank(report, dir.File("plain.pdf"));
  // Empty texts are still written. With nothing set, the catalog gets /UseNone and /SinglePage and
  // has no viewer preferences or outlines.
  EXPECT_NE(file.find("/Author ()"), std::string::npos);  // empty texts are written too
  EXPECT_NE(file.find("/Creator ()"), std::string::npos);
  EXPECT_NE(file.find("/CreationDate (D:20261212120000)"), std::string::npos);
  EXPECT_NE(file.find("/PageMode /UseNone"), std::string::npos);
  EXPECT_NE(file.find("/PageLayout /SinglePage"), std::string::npos);
  EXPECT_EQ(file.find("/ViewerPreferences"), std::string::npos);
  EXPECT_EQ(file.find("/Outlines"), std::string::npos);

  // The report is closed after its first finish, so settings can change before the next one.
  report.SetNonFullScreenPageMode(pmUseThumbs);
  report.SetViewerPreference({vpHideToolbar});
  report.SetUseOutlines(true);
  file = WriteBlank(report, dir.File("viewer.pdf"));
  EXPECT_NE(file.find("/NonFullScreenPageMode /UseThumbs"), std::string::npos) << file;
  EXPECT_NE(file.find("/HideToolbar true"), std::string::npos) << file;
  EXPECT_NE(file.find("/Outlines"), std::string::npos);
}

TEST(Report, CreationDateIsTheStartUnlessSet) {
  testing_support::TempDir dir;
  TPReport report;
  const std::string file = WriteBlank(report, dir.File("now.pdf"));
  const size_t at = file.find("/CreationDate (D:");
  ASSERT_NE(at, std::string::npos);
  std::tm when = DateTimeToTm(Now());
  char expected[40];
  std::snprintf(expected, sizeof expected, "D:%04d%02d%02d", when.tm_year + 1900, when.tm_mon + 1, when.tm_mday);
  // "/CreationDate (" is 15 characters, so the ten characters that follow are "D:" and the date,
  // compared without the time.
  EXPECT_EQ(file.substr(at + 15, 10), expected);
}

TEST(Report, RestartDiscardsTheFirstDocument) {
  testing_support::TempDir dir;
  TPReport report;
  report.SetFileName(dir.File("first.pdf"));
  report.StartReport();
  PrintBlankPage(report, 100, 100);
  // Starting again drops the first document unwritten, so first.pdf never appears.
  report.StartReport();
  // The file name set after the start decides where the finished document goes.
  report.SetFileName(dir.File("second.pdf"));  // allowed while open: decides where it goes
  PrintBlankPage(report, 200, 100);
  ASSERT_TRUE(report.FinishReport());
  EXPECT_FALSE(FileExists(dir.File("first.pdf")));
  const std::string file = ReadFileBytes(dir.File("second.pdf"));
  // Only the page printed after the restart is counted, with its 200 x 100 MediaBox.
  EXPECT_NE(file.find("/Count 1"), std::string::npos);
  EXPECT_NE(file.find("/MediaBox [0 0 200 100 ]"), std::string::npos);
  EXPECT_FALSE(report.IsOpen());
}

TEST(Report, FailedWriteKeepsTheOldFileAndTheDocument) {
  enum Failure { kReadOnlyFolder, kMissingFolder, kWriteFails };
  for (Failure failure : {kReadOnlyFolder, kMissingFolder, kWriteFails}) {
    // Root can write into read-only folders, so that case cannot fail there and is skipped.
    if (failure == kReadOnlyFolder && geteuid() == 0) continue;  // root writes into read-only folders
    testing_support::TempDir dir;
    const std::string path = failure == kMissingFolder ? dir.File("fehlt/galerie.pdf") : dir.File("galerie.pdf");
    // The old file is written before any obstacle is set up, so its content is known when checked
    // later.
    if (failure != kMissingFolder) WriteFileBytes(path, "old document");
    MessageRecorder messages;
    TPReport report;
    report.OnMessage = messages.Hook();
    report.SetFileName(path);
    report.StartReport();
    PrintBlankPage(report, 100, 100);
    {
      if (failure == kReadOnlyFolder) chmod(dir.Path().c_str(), 0555);
      std::unique_ptr<testing_support::FileSizeLimit> limit;
      // The size limit is set only after the old file exists and ends with this block.
      if (failure == kWriteFails) limit = std::make_unique<testing_support::FileSizeLimit>(100);
      EXPECT_FALSE(report.FinishReport()) << failure;
      // Permissions come back inside the block and the limit ends with it, so the retry below
      // meets neither obstacle.
      chmod(dir.Path().c_str(), 0755);
    }
    // The one German text, then the file and the system's reason.
    ASSERT_EQ(messages.Texts().size(), 1u) << failure;
    const std::string text = messages.Texts()[0];
    EXPECT_EQ(text.rfind("Die Datei kann nicht erstellt werden. M\xC3\xB6glicherweise "
                         "ist sie bereits im Acrobat Reader ge\xC3\xB6" "ffnet.\n", 0), 0u) << text;
    EXPECT_NE(text.find("\"" + path + "\": "), std::string::npos) << text;
    // The reason in the user's language, as the system gives it.
    EXPECT_NE(text.find(SystemErrorText(failure == kMissingFolder ? ENOENT : failure == kWriteFails ? EFBIG : EACCES)),
              std::string::npos) << text;
    // A failed write leaves the report open with its document, ready to be written again.
    EXPECT_TRUE(report.IsOpen());
    if (failure == kMissingFolder) {
      EXPECT_FALSE(FileExists(path));
      // A missing folder gets no file at all, and there is nothing to retry against.
      continue;
    }
    EXPECT_EQ(ReadFileBytes(path), "old document") << failure;
    ASSERT_TRUE(report.FinishReport());  // the kept document can still be written
    EXPECT_EQ(ReadFileBytes(path).rfind("%PDF-1.2", 0), 0u);
    // The retry replaced the old bytes, and only the target file remains in the folder.
    EXPECT_EQ(FindFiles(dir.Folder(), "*"), std::vector<std::string>{"galerie.pdf"});  // no temporary file left
  }
}

// Any name the system allows can be written (the temporary name beside it
// is of bounded length); an existing read-only document stays read-only, and
// a document that is a symbolic link stays one, its target replaced.
TEST(Report, LongNamesReadOnlyFilesAndLinksAreWrittenInPlace) {
  testing_support::TempDir dir;
  // 251 g's plus ".pdf" make a 255-byte name.
  const std::string longest = dir.File(std::string(251, 'g') + ".pdf");  // 255 bytes
  const std::string read_only = dir.File("fest.pdf");
  WriteFileBytes(read_only, "old");
  chmod(read_only.c_str(), 0444);
  const std::string target = dir.File("echt.pdf"), link = dir.File("verweis.pdf");
  WriteFileBytes(target, "old");
  // The link's target is relative, so it resolves to echt.pdf in the same folder.
  ASSERT_EQ(symlink("echt.pdf", link.c_str()), 0);
  // Each path must be written without any message and must then start with the PDF header.
  for (const std::string& path : {longest, read_only, link}) {
    SCOPED_TRACE(path);
    MessageRecorder messages;
    TPReport report;
    report.OnMessage = messages.Hook();
    report.SetFileName(path);
    report.StartReport();
    PrintBlankPage(report, 100, 100);
    ASSERT_TRUE(report.FinishReport());
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(ReadFileBytes(path).rfind("%PDF-1.2", 0), 0u);
  }
  struct stat st {};
  ASSERT_EQ(stat(read_only.c_str(), &st), 0);
  // The read-only file's permission bits are still 0444 after being replaced.
  EXPECT_EQ(st.st_mode & 07777, 0444u);
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  // lstat does not follow the link, so the link itself must still be a symbolic link while its
  // target holds the PDF.
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadFileBytes(target).rfind("%PDF-1.2", 0), 0u);
  // The three documents and the link: no temporary file left.
  EXPECT_EQ(FindFiles(dir.Folder(), "*"),
            (std::vector<std::string>{"echt.pdf", "fest.pdf", ExtractFileName(longest), "verweis.pdf"}));
}

// Two pages as the gallery lays them out: a 32 x 24 picture on a page 10
// larger, a caption under the first.
class ReportWithPeers : public ::testing::Test {
 protected:
  // Margins of 5 and a client-aligned panel leave the picture 5 points from each edge of the page.
  void SetUp() override {
    page.SetMarginTop(5);
    page.SetMarginLeft(5);
    page.SetMarginRight(5);
    page.SetMarginBottom(5);
    panel.SetAlign(alClient);
    panel.SetParent(&page);
    jpeg.LoadFromFile(pdf_testing::TestData("picture.jpg"));
    picture.SetGraphic(&jpeg);

    report.SetFileName(dir.File("report.pdf"));
    report.SetTitle("Urlaub");
    report.SetAuthor("J\xC3\xBCrgen");
    report.StartReport();
    for (int i = 0; i < 2; ++i) {
      const bool caption = i == 0;
      // 24 + 10 = 34 fits the picture; the first page adds 40 for the caption, 34 + 40 = 74.
      page.SetBounds(0, 0, 42, caption ? 74 : 34);
      TPRJpegImage image;
      image.SetName("bild" + std::to_string(i));
      image.SetAlign(alClient);
      image.SetStretch(false);
      image.SetPicture(&picture);
      TPRLabel label;
      label.SetName("TPRLabel0");
      label.SetFontSize(10);
      label.SetCaption("Dom");
      label.SetAlignment(taCenter);
      // On the first page the label's top is 74 - 40 = 34 inside the panel, below the picture's 24
      // points.
      label.SetBounds(1, page.Height() - 40, 32, 30);
      // The second page's label is built but never parented, so only the first page prints a
      // caption.
      if (caption) label.SetParent(&panel);
      image.SetParent(&panel);
      // Image and label are loop locals; their destruction at the end of each pass removes them
      // from the panel before the next page.
      report.PrintPage(page);
    }
    path = dir.File("report.pdf");
    ASSERT_TRUE(report.FinishReport());
  }

  testing_support::TempDir dir;
  TPRPage page;
  TPRLayoutPanel panel;
  TJPEGImage jpeg;
  TPicture picture;
  TPReport report;
  std::string path;
};

TEST_F(ReportWithPeers, QpdfAndPdfinfoAccept) {
  REQUIRE_TOOL("qpdf");
  REQUIRE_TOOL("pdfinfo");
  auto check = RunTool({"qpdf", "--check", path});
  EXPECT_EQ(check.exit_code, 0) << check.output;
  // UTF-8 output keeps the non-ASCII author comparable as bytes, and -f 1 -l 2 makes pdfinfo list
  // both page sizes.
  auto info = RunTool({"pdfinfo", "-enc", "UTF-8", "-f", "1", "-l", "2", path});
  ASSERT_EQ(info.exit_code, 0) << info.output;
  for (const char* line : {"Title:           Urlaub\n", "Author:          J\xC3\xBCrgen\n", "Pages:           2\n",
                           "Page    1 size:  42 x 74 pts\n", "Page    2 size:  42 x 34 pts\n"})
    EXPECT_NE(info.output.find(line), std::string::npos) << line << "\n" << info.output;
}

TEST_F(ReportWithPeers, PdftotextFindsTheCaptionOnlyOnItsPage) {
  REQUIRE_TOOL("pdftotext");
  for (auto [page_number, text] : {std::pair{"1", "Dom"}, std::pair{"2", ""}}) {
    auto result = RunTool({"pdftotext", "-f", page_number, "-l", page_number, path, "-"});
    ASSERT_EQ(result.exit_code, 0) << result.output;
    // Only the first line of each page's text is compared, up to a newline or form feed, so the
    // second page must yield an empty one.
    EXPECT_EQ(result.output.substr(0, result.output.find_first_of("\n\f")), text) << page_number;
  }
}

TEST_F(ReportWithPeers, PictureRendersAtItsPlace) {
  REQUIRE_TOOL("pdftoppm");
  // At 72 dpi one pixel is one point, so page 1 renders to 42 x 74 pixels.
  auto result = RunTool({"pdftoppm", "-r", "72", "-f", "1", "-l", "1", path, dir.File("page")});
  ASSERT_EQ(result.exit_code, 0) << result.output;
  const auto rendered = testing_support::ReadPpm(dir.File("page-1.ppm"));
  ASSERT_EQ(rendered.width, 42);
  ASSERT_EQ(rendered.height, 74);
  TBitmap pixels;
  pixels.Assign(jpeg);
  // The region at (5, 5) of 32 x 24 is compared with the decoded JPEG pixels, and a mean
  // difference below 12 allows for JPEG decoding and rendering differences.
  EXPECT_LT(testing_support::MeanDifference(rendered, 5, 5, 32, 24, [&](int x, int y) { return pixels.Pixel(x, y); }),
            12);
  // Below the picture, left of the caption, the page stays white.
  EXPECT_LT(testing_support::MeanDifference(rendered, 0, 30, 5, 40, [](int, int) { return clWhite; }), 1);
}

}  // namespace
