/*
 * Builds a two-page PDF, saves it in a temporary folder and runs external PDF tools on the file,
 * with each test guarded by REQUIRE_TOOL for its tool. The first page is the fixture's worked
 * example, and the second holds a 32 by 24 JPEG and a caption in Times-Bold. Each tool checks a
 * different side of the same file: qpdf its syntax and streams, pdfinfo the version, page count
 * and metadata, mutool each numbered object, pdftotext the text, and pdffonts the font resources.
 * Every test writes its own copy of the file, so the tests don't depend on one another's order.
 */
#include <gtest/gtest.h>

#include "pdf/pdf_doc.h"
#include "pdf/pdf_jpeg_image.h"
#include "platform/core/files.h"
#include "tests/pdf/document_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tools.h"

using testing_support::RunTool;

namespace {

// The gallery example with a second page and its own picture, saved to a file.
std::string WriteTwoPageGallery(const testing_support::TempDir& dir) {
  TPdfDoc doc;
  pdf_testing::BuildWorkedExample(doc);
  doc.AddPage();
  doc.AddImage("bild1", JpegImageObject(ReadFileBytes(pdf_testing::TestData("picture.jpg")), 32, 24));
  TPdfCanvas& canvas = doc.GetCanvas();
  canvas.DrawXObject("bild1", 5, 45, 32, 24);
  canvas.SelectFont("Times-Bold", 6);
  // The caption holds multi-byte UTF-8 characters, and PdftotextReadsTheCaptionsBack looks for
  // these same bytes, so a change here must be made there too.
  canvas.TextInRect(MakeRect(2, 36, 40, 20), "K\xC3\xB6ln \xE2\x80\x93 5 \xE2\x82\xAC", 2, true);
  const std::string path = dir.File("gallery.pdf");
  TFileStream file(path, TFileStream::fmCreate);
  doc.SaveToStream(file);
  return path;
}

}  // namespace

TEST(PdfValidators, QpdfFindsNoErrors) {
  REQUIRE_TOOL("qpdf");
  testing_support::TempDir dir;
  auto result = RunTool({"qpdf", "--check", WriteTwoPageGallery(dir)});
  EXPECT_EQ(result.exit_code, 0) << result.output;
  // qpdf reports the version from the file's header, so this pins the writer to version 1.2.
  EXPECT_NE(result.output.find("PDF Version: 1.2"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("No syntax or stream encoding errors found"), std::string::npos) << result.output;
}

TEST(PdfValidators, PdfinfoShowsVersionPagesAndUnicodeInformation) {
  REQUIRE_TOOL("pdfinfo");
  testing_support::TempDir dir;
  auto result = RunTool({"pdfinfo", "-enc", "UTF-8", WriteTwoPageGallery(dir)});
  ASSERT_EQ(result.exit_code, 0) << result.output;
  // Each expected string includes pdfinfo's padding after the label and the closing newline, so a
  // value with anything added at its end fails to match. The option -enc UTF-8 makes the metadata
  // comparable with these UTF-8 literals.
  for (const char* line : {"Title:           Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln\n",
                           "Author:          J\xC3\xBCrgen Gro\xC3\x9F\n",
                           "Keywords:        Dom, Rhein, 5 \xE2\x82\xAC\n",
                           "Subject:         Urlaub\n", "Creator:         Mosaikum\n",
                           "Producer:        Mosaikum PDF writer 0.9\n", "Pages:           2\n",
                           "PDF version:     1.2\n", "Page size:       42 x 80 pts\n"})
    EXPECT_NE(result.output.find(line), std::string::npos) << line << "\n" << result.output;
}

TEST(PdfValidators, MutoolParsesEveryObject) {
  REQUIRE_TOOL("mutool");
  testing_support::TempDir dir;
  const std::string path = WriteTwoPageGallery(dir);
  auto trailer = RunTool({"mutool", "show", path, "trailer"});
  // A trailer /Size of 12 means the cross-reference table covers object numbers 0 to 11. Object 0
  // is the free-list head, so the loop asks for objects 1 to 11.
  EXPECT_NE(trailer.output.find("/Size 12"), std::string::npos) << trailer.output;
  for (int n = 1; n <= 11; ++n) {
    auto result = RunTool({"mutool", "show", path, std::to_string(n)});
    EXPECT_EQ(result.exit_code, 0) << n << ": " << result.output;
    // rfind with start 0 can only match at position 0, so this checks that the output begins with
    // the requested "n 0 obj" header.
    EXPECT_EQ(result.output.rfind(std::to_string(n) + " 0 obj", 0), 0u) << result.output;
    EXPECT_EQ(result.output.find("error"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("warning"), std::string::npos) << result.output;
  }
}

TEST(PdfValidators, PdftotextReadsTheCaptionsBack) {
  REQUIRE_TOOL("pdftotext");
  testing_support::TempDir dir;
  auto result = RunTool({"pdftotext", "-enc", "UTF-8", WriteTwoPageGallery(dir), "-"});
  ASSERT_EQ(result.exit_code, 0) << result.output;
  EXPECT_NE(result.output.find("Bild 1"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("K\xC3\xB6ln \xE2\x80\x93 5 \xE2\x82\xAC"), std::string::npos) << result.output;
}

TEST(PdfValidators, PdffontsListsStandardFontsNotEmbedded) {
  REQUIRE_TOOL("pdffonts");
  testing_support::TempDir dir;
  auto result = RunTool({"pdffonts", WriteTwoPageGallery(dir)});
  ASSERT_EQ(result.exit_code, 0) << result.output;
  // The trailing space keeps a name from matching a longer one that starts with it, such as
  // Helvetica-Bold.
  for (const char* font : {"Helvetica ", "Times-Bold "}) {
    size_t line = result.output.find(font);
    ASSERT_NE(line, std::string::npos) << result.output;
    // The row runs from the font name to the end of its line, where pdffonts also puts the type,
    // the encoding and the yes/no columns.
    std::string row = result.output.substr(line, result.output.find('\n', line) - line);
    EXPECT_NE(row.find("Type 1"), std::string::npos) << row;
    EXPECT_NE(row.find("WinAnsi"), std::string::npos) << row;
    EXPECT_NE(row.find(" no  "), std::string::npos) << "not embedded: " << row;
  }
}
