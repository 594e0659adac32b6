/*
 * Builds the shared one-page sample document and makes saved output comparable with a stored file.
 * BuildWorkedExample expects a fresh document: it sets the page size before InitDocument, fills
 * the information and catalog, then adds a page before any drawing, because the canvas needs one.
 * SavedWithoutDates zeroes every save-time stamp.
 */
#include "tests/pdf/document_fixture.h"

#include <regex>

#include "pdf/pdf_jpeg_image.h"
#include "platform/core/files.h"

namespace pdf_testing {

void BuildWorkedExample(TPdfDoc& doc) {
  doc.SetPageWidth(42);
  doc.SetPageHeight(80);
  doc.InitDocument();
  TPdfInfo& info = doc.GetInfo();
  info.PutAuthor("J\xC3\xBCrgen Gro\xC3\x9F");
  info.PutCreationDate(0);
  info.PutCreator("Mosaikum");
  info.PutKeywords("Dom, Rhein, 5 \xE2\x82\xAC");
  info.PutSubject("Urlaub");
  info.PutTitle("Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln");
  doc.GetRoot().ApplyPageMode(pmUseNone);
  doc.GetRoot().ApplyPageLayout(plSinglePage);
  doc.AddPage();
  TPdfCanvas& canvas = doc.GetCanvas();
  // The image is registered as bild0 before the canvas draws it by that name.
  doc.AddImage("bild0", JpegImageObject(ReadFileBytes(TestData("picture.jpg")), 32, 24));
  canvas.DrawXObjectEx("bild0", 5, 45, 32, 24, 5, 45, 32, 24);
  canvas.FillColor(0);
  canvas.TextInRect(MakeRect(5, 36, 37, 20), "Bild 1", 0, false);
}

std::string SavedWithoutDates(TPdfDoc& doc) {
  TMemoryStream out;
  doc.SaveToStream(out);
  // Compiled once; each "D:" followed by fourteen digits becomes fourteen zeros.
  static const std::regex date("D:[0-9]{14}");
  return std::regex_replace(out.Bytes(), date, "D:00000000000000");
}

std::string TestData(const std::string& name) { return std::string(MOSAIKUM_TEST_DATA) + "/" + name; }

}  // namespace pdf_testing
