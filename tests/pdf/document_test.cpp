/*
 * Tests how TPdfDoc numbers, links and writes its objects. The checks cover byte-exact output
 * against a stored file, overwriting a longer earlier save, and cross-reference offsets. They also
 * cover the outline, font and image registries, and the refusals in each document state. Object
 * numbers asserted here follow creation order in the xref table, so creating an object earlier in
 * a test shifts every later number.
 */
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "pdf/pdf_doc.h"
#include "pdf/pdf_jpeg_image.h"
#include "pdf/pdf_types.h"
#include "platform/core/files.h"
#include "tests/pdf/document_fixture.h"
#include "tests/pdf/emit_helpers.h"
#include "tests/pdf/raised_message.h"
#include "tests/support/temp_dir.h"

using pdf_testing::BuildWorkedExample;
using pdf_testing::Emitted;
using pdf_testing::MessageOf;
using pdf_testing::SavedWithoutDates;
using pdf_testing::TestData;
using pdf_testing::ValueOf;

namespace {

// Saves with real dates, for tests that only look at structure.
std::string Saved(TPdfDoc& doc) {
  TMemoryStream out;
  doc.SaveToStream(out);
  return out.Bytes();
}

}  // namespace

// Equality after zeroing means the stored file holds zeroed dates too.
TEST(PdfDocument, WritesTheGalleryExampleByteForByte) {
  TPdfDoc doc;
  BuildWorkedExample(doc);
  EXPECT_EQ(SavedWithoutDates(doc), ReadFileBytes(TestData("worked_example.pdf")));
}

// The short save into a stream that already holds a 20-page save must leave only its own bytes,
// even with the position at the end. This holds for memory and for an existing file, so
// SaveToStream starts at the beginning and cuts off the earlier tail.
TEST(PdfDocument, SavingOverALongerDocumentLeavesNothingOfIt) {
  testing_support::TempDir dir;
  TPdfDoc many;
  many.InitDocument();
  for (int i = 0; i < 20; ++i) many.AddPage();
  TPdfDoc one;
  BuildWorkedExample(one);
  const std::string expected = ReadFileBytes(TestData("worked_example.pdf"));
  const std::regex date("D:[0-9]{14}");
  TMemoryStream memory;
  many.SaveToStream(memory);
  // Only a longer first save leaves a tail that a save without truncation would expose.
  ASSERT_GT(memory.Bytes().size(), expected.size());
  memory.SetPosition(memory.Size());
  one.SaveToStream(memory);
  EXPECT_EQ(std::regex_replace(memory.Bytes(), date, "D:00000000000000"), expected);

  const std::string path = dir.File("gallery.pdf");
  {
    // Each stream closes at the end of its block, so the second save opens the file the first one
    // wrote.
    TFileStream file(path, TFileStream::fmCreate);
    many.SaveToStream(file);
  }
  {
    TFileStream file(path, TFileStream::fmOpenReadWrite);
    one.SaveToStream(file);
  }
  EXPECT_EQ(std::regex_replace(ReadFileBytes(path), date, "D:00000000000000"), expected);
}

// InitDocument creates the catalog 1, the information 2 holding Producer, and the page tree 3.
// Count() includes the free entry 0, so it is 4 and number 4 does not exist yet.
TEST(PdfDocument, NumbersObjectsInCreationOrder) {
  TPdfDoc doc;
  doc.InitDocument();
  TPdfXref& table = *doc.XrefTable();
  ASSERT_EQ(table.Count(), 4);
  EXPECT_EQ(TypeOf(*static_cast<TPdfDictionary*>(table.GetObject(1))), "Catalog");
  EXPECT_NE(static_cast<TPdfDictionary*>(table.GetObject(2))->Lookup("Producer"), nullptr);
  EXPECT_EQ(doc.PagesRoot(), table.GetObject(3));
  EXPECT_EQ(table.GetObject(4), nullptr);

  // Each page adds a page dictionary and a content stream, and the first page also creates the
  // shared default font. Pages become 4 and 7, fonts 6, second content 8, and Count becomes 9.
  doc.AddPage();
  doc.AddPage();
  EXPECT_EQ(table.Count(), 9) << "two pages, two content streams, one shared font";
  EXPECT_EQ(ValueOf(*doc.PagesRoot()), "<<\r\n/Type /Pages\r\n/Kids [4 0 R 7 0 R ]\r\n/Count 2\r\n>>");
  auto* second = static_cast<TPdfStream*>(table.GetObject(8));
  EXPECT_EQ(second->Data().Bytes(), "/F0 10 Tf\n") << "every page starts in the default font";

  // The header is 11 bytes, so object 1 starts at offset 11, which the second xref entry records
  // after the free head with generation 65535.
  const std::string bytes = Saved(doc);
  EXPECT_EQ(bytes.substr(0, 11), "%PDF-1.2 \r\n");
  EXPECT_EQ(bytes.substr(11, 9), "1 0 obj\r\n");
  EXPECT_NE(bytes.find("xref\r\n0 9\r\n0000000000 65535 f\r\n0000000011 00000 n\r\n"), std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - 7), "%%EOF\r\n");
  // Every recorded offset points at its object's first line.
  for (int n = 1; n < table.Count(); ++n)
    EXPECT_EQ(bytes.substr(static_cast<size_t>(table.ItemAt(n).Offset()), 9 + (n > 9)),
              std::to_string(n) + " 0 obj\r\n");
}

// With outlines on, the outline root takes number 2 right after the catalog, which moves the page
// tree to 4; an empty outline writes Count 0.
TEST(PdfDocument, OutlineRootComesSecondWithCountZero) {
  TPdfDoc doc;
  doc.SetUseOutlines(true);
  doc.InitDocument();
  EXPECT_EQ(doc.GetOutlineRoot().Data()->ObjectNumber(), 2);
  EXPECT_EQ(doc.PagesRoot()->ObjectNumber(), 4);
  doc.AddPage();
  const std::string bytes = Saved(doc);
  EXPECT_NE(bytes.find("1 0 obj\r\n<<\r\n/Type /Catalog\r\n/Outlines 2 0 R\r\n/Pages 4 0 R\r\n>>"),
            std::string::npos);
  EXPECT_NE(bytes.find("2 0 obj\r\n<<\r\n/Type /Outlines\r\n/Count 0\r\n>>\r\nendobj"), std::string::npos);
}

// Fonts are cached by the exact alias string. The page's default font is this Arial entry, so
// GetFont("Arial") returns F0 without creating one. Another spelling resolves through the
// case-blind registry to a new font, named F2.
TEST(PdfDocument, FontsAreSharedByAliasAndNamedInOrder) {
  TPdfDoc doc;
  doc.InitDocument();
  doc.AddPage();
  TPdfFont& arial = doc.GetFont("Arial");
  EXPECT_EQ(&doc.GetFont("Arial"), &arial);
  EXPECT_EQ(arial.Name(), "F0");
  TPdfFont& times = doc.GetFont("Times-Roman");
  EXPECT_EQ(times.Name(), "F1");
  TPdfFont& lower = doc.GetFont("arial");  // the registry ignores case, the document does not
  EXPECT_EQ(lower.Name(), "F2");
  EXPECT_EQ(lower.Data()->LookupName("BaseFont")->Value(), "Helvetica");
  EXPECT_EQ(doc.GetFont("TPdfArialItalic").Data()->LookupName("BaseFont")->Value(), "Helvetica-Oblique");
  // Entries 0 to 6 from the page, then Times-Roman 7, arial 8 and the italic 9.
  EXPECT_EQ(doc.XrefTable()->Count(), 10);
  EXPECT_EQ(MessageOf<Exception>([&] { doc.GetFont("Wingdings"); }), "CreateFont --InvalidFontName:Wingdings");
}

// After one page (objects 4 to 6) the image takes number 7 and carries its registered name under
// Name.
TEST(PdfDocument, ImagesAreRegisteredOnceUnderTheirName) {
  TPdfDoc doc;
  doc.InitDocument();
  doc.AddPage();
  doc.AddImage("bild0", JpegImageObject("first", 2, 2));
  TPdfXObject* first = doc.FindXObject("bild0");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->ObjectNumber(), 7);
  EXPECT_EQ(first->Attributes().LookupName("Name")->Value(), "bild0");
  EXPECT_EQ(doc.FindXObject("bild1"), nullptr);

  // A taken name is refused and the first image stays, its data unchanged.
  EXPECT_EQ(MessageOf<Exception>([&] { doc.AddImage("bild0", JpegImageObject("second", 2, 2)); }),
            "AddImage --the image named bild0 is already exists..");
  EXPECT_EQ(doc.FindXObject("bild0"), first);
  EXPECT_EQ(first->Data().Bytes(), "first");

  // Only a Subtype of Image counts, so a Form subtype and a null pointer get the same refusal.
  auto not_image = JpegImageObject("x", 1, 1);
  not_image->Attributes().Put("Subtype", std::make_unique<TPdfName>("Form"));
  EXPECT_EQ(MessageOf<Exception>([&] { doc.AddImage("bild1", std::move(not_image)); }),
            "AddImage --the image is not valid TPdfImage..");
  EXPECT_EQ(MessageOf<Exception>([&] { doc.AddImage("bild1", nullptr); }),
            "AddImage --the image is not valid TPdfImage..");

  EXPECT_EQ(MessageOf<EPdfInvalidValue>([&] { doc.RegisterXObject(nullptr, "x"); }),
            "RegisterXObject --AObject is null");
  EXPECT_EQ(MessageOf<EPdfInvalidValue>([&] { doc.RegisterXObject(std::make_unique<TPdfXObject>(), "x"); }),
            "RegisterXObject --not XObject");
  EXPECT_EQ(MessageOf<EPdfInvalidValue>([&] { doc.RegisterXObject(JpegImageObject("y", 1, 1), "bild0"); }),
            "RegisterXObject --dupulicate name: bild0");
  // Entries 0 to 7 only, so none of the refused objects took a number.
  EXPECT_EQ(doc.XrefTable()->Count(), 8) << "refused objects are not numbered";
}

// Before InitDocument each accessor raises EPdfInvalidOperation with its own message; the table
// runs every call and compares.
TEST(PdfDocument, RefusesCallsInTheWrongStateAndWritesNothing) {
  TPdfDoc doc;
  struct Case {
    const char* what;
    std::function<void()> call;
    std::string message;
  } closed[] = {
      {"GetCanvas", [&] { doc.GetCanvas(); }, "GetCanvas --Document is null"},
      {"GetInfo", [&] { doc.GetInfo(); }, "GetInfo --this method can not use this state.."},
      {"GetRoot", [&] { doc.GetRoot(); }, "GetRoot --this method can not use this state.."},
      {"GetOutlineRoot", [&] { doc.GetOutlineRoot(); }, "GetOutlineRoot --document is null.."},
      {"GetFont", [&] { doc.GetFont("Arial"); }, "GetFont --document is null."},
      {"AddPage", [&] { doc.AddPage(); }, "AddPage --current pages null."},
  };
  for (auto& c : closed) EXPECT_EQ(MessageOf<EPdfInvalidOperation>(c.call), c.message) << c.what;

  TMemoryStream out;
  EXPECT_EQ(MessageOf<EPdfInvalidOperation>([&] { doc.SaveToStream(out); }),
            "SaveToStream --there is no document to save.");
  // An open document still refuses the outline root without SetUseOutlines. Saving with no page
  // fails in GetPage before any byte reaches the stream.
  doc.InitDocument();
  EXPECT_EQ(MessageOf<EPdfInvalidOperation>([&] { doc.GetOutlineRoot(); }),
            "GetOutlineRoot --not use outline mode..");
  EXPECT_EQ(MessageOf<EPdfInvalidOperation>([&] { doc.SaveToStream(out); }), "GetPage --the Page is nil");
  EXPECT_EQ(out.Bytes(), "") << "a refused save writes nothing";

  // ReleaseDocument closes the document, so saving is back to the no-document refusal.
  doc.AddPage();
  doc.ReleaseDocument();
  EXPECT_FALSE(doc.IsOpen());
  EXPECT_EQ(MessageOf<EPdfInvalidOperation>([&] { doc.SaveToStream(out); }),
            "SaveToStream --there is no document to save.");
  EXPECT_EQ(out.Bytes(), "");

  // A free-standing table only numbers direct objects; an already numbered object and a virtual
  // reference are both refused.
  TPdfXref table;
  auto numbered = std::make_unique<TPdfNull>();
  numbered->AssignNumber(3);
  EXPECT_EQ(MessageOf<EPdfInvalidOperation>([&] { table.AddObject(std::move(numbered)); }),
            "AddObject --wrong object type.");
  EXPECT_EQ(MessageOf<EPdfInvalidOperation>([&] { table.AddObject(std::make_unique<TPdfVirtualObject>(2)); }),
            "AddObject --wrong object type.");
}

// A second InitDocument discards pages and images and returns to the four entries of a new
// document.
TEST(PdfDocument, InitDocumentStartsAfreshAndMeasuringWritesNothing) {
  TPdfDoc doc;
  doc.InitDocument();
  doc.AddPage();
  doc.AddImage("bild0", JpegImageObject("x", 1, 1));
  doc.InitDocument();
  EXPECT_EQ(doc.XrefTable()->Count(), 4);
  EXPECT_EQ(doc.FindXObject("bild0"), nullptr);

  // StartMeasuring gives a canvas and page without InitDocument. While measuring, operators such
  // as BT are not written, so the content keeps only its initial font line. Selecting a font still
  // creates it as F1 (object 7) and lists it in the page resources.
  TPdfDoc measure;
  measure.StartMeasuring();
  EXPECT_TRUE(measure.GetCanvas().Measuring());
  measure.GetCanvas().SelectFont("Times-Bold", 12);
  measure.GetCanvas().WriteOp("BT\n");
  EXPECT_EQ(measure.GetCanvas().Contents()->Data().Bytes(), "/F0 10 Tf\n");
  EXPECT_EQ(Emitted(*measure.GetCanvas().GetPage().LookupDictionary("Resources")->LookupDictionary("Font")),
            "<<\r\n/F0 6 0 R\r\n/F1 7 0 R\r\n>>")
      << "fonts still reach the page resources";
}

// Settings are written as names; an empty preference set adds no ViewerPreferences entry, and a
// second layout replaces the first where it stood.
TEST(PdfCatalog, ViewerSettingsGoInAsNames) {
  TPdfDoc doc;
  doc.InitDocument();
  TPdfCatalog& catalog = doc.GetRoot();
  catalog.ApplyViewerPreference({});
  catalog.ApplyPageLayout(plTwoColumnLeft);
  catalog.ApplyPageMode(pmFullScreen);
  catalog.ApplyPageLayout(plOneColumn);
  EXPECT_EQ(ValueOf(*catalog.Data()),
            "<<\r\n/Type /Catalog\r\n/Pages 3 0 R\r\n/PageLayout /OneColumn\r\n/PageMode /FullScreen\r\n>>");

  // The non-fullscreen mode and the flags share the ViewerPreferences dictionary; each new set of
  // flags replaces the old ones, and UseNone drops the mode entry.
  catalog.ApplyNonFullScreenPageMode(pmUseThumbs);
  catalog.ApplyViewerPreference({vpCenterWindow, vpHideToolbar});
  EXPECT_EQ(Emitted(*catalog.Data()->LookupDictionary("ViewerPreferences")),
            "<<\r\n/NonFullScreenPageMode /UseThumbs\r\n/HideToolbar true\r\n/CenterWindow true\r\n>>");
  catalog.ApplyNonFullScreenPageMode(pmUseNone);
  catalog.ApplyViewerPreference({vpFitWindow});
  EXPECT_EQ(Emitted(*catalog.Data()->LookupDictionary("ViewerPreferences")), "<<\r\n/FitWindow true\r\n>>");

  // A dictionary that is not a page tree is ignored, so Pages still refers to object 3.
  TPdfDictionary not_pages;
  catalog.AttachPages(not_pages);
  EXPECT_EQ(catalog.Data()->LookupDictionary("Pages"), doc.PagesRoot());
}

// Each line is a ten-digit offset, a five-digit generation and the status, ending in CRLF for 20
// bytes. A negative offset writes zeros, and an offset needing eleven digits is refused when the
// line is built.
TEST(PdfXref, EntryLinesAreTwentyBytes) {
  struct Case {
    int64_t offset;
    int32_t generation;
    const char* status;
    const char* line;
  } cases[] = {
      {-1, 65535, "f", "0000000000 65535 f\r\n"},
      {11, 0, "n", "0000000011 00000 n\r\n"},
      {5000000000LL, 0, "n", "5000000000 00000 n\r\n"},
      {9999999999LL, 7, "n", "9999999999 00007 n\r\n"},
  };
  for (const auto& c : cases) {
    TPdfXrefEntry entry(c.status, c.generation, nullptr);
    entry.SetOffset(c.offset);
    EXPECT_EQ(entry.Line(), c.line);
  }
  TPdfXrefEntry too_far("n", 0, nullptr);
  too_far.SetOffset(10000000000LL);
  EXPECT_THROW(too_far.Line(), EPdfInvalidOperation);
}
