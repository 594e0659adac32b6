/*
 * Tests the PDF page canvas on a document with one page. Each test first checks that the page
 * starts with the default font line and then clears the content stream. Written() clears the
 * stream again, runs a drawing callback and returns only the bytes that callback produced. Font,
 * spacing and scaling state are not reset between calls, so the cases in a table run in order and
 * see what earlier cases left behind.
 */
#include <gtest/gtest.h>

#include <functional>

#include "pdf/pdf_doc.h"
#include "pdf/pdf_jpeg_image.h"
#include "pdf/pdf_types.h"
#include "tests/pdf/document_fixture.h"
#include "tests/pdf/emit_helpers.h"

namespace {

// A document with one fresh page; Written() is what the canvas added after
// the page's first line.
class CanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.InitDocument();
    doc.AddPage();
    // A new page starts with font F0 at size 10; clearing afterwards lets every test compare from
    // an empty stream.
    ASSERT_EQ(Contents(), "/F0 10 Tf\n");
    canvas().Contents()->Data().Clear();
  }
  TPdfCanvas& canvas() { return doc.GetCanvas(); }
  std::string Contents() { return canvas().Contents()->Data().Bytes(); }
  // Clears only the bytes, not the canvas state, so a case's result can depend on an earlier case.
  std::string Written(const std::function<void(TPdfCanvas&)>& draw) {
    canvas().Contents()->Data().Clear();
    draw(canvas());
    return Contents();
  }

  TPdfDoc doc;
};

}  // namespace

TEST_F(CanvasTest, OperatorsWriteTheirLines) {
  struct Case {
    const char* what;
    std::function<void(TPdfCanvas&)> draw;
    const char* lines;
  } cases[] = {
      {"push", [](TPdfCanvas& c) { c.PushState(); }, "q\n"},
      {"pop", [](TPdfCanvas& c) { c.PopState(); }, "Q\n"},
      {"matrix", [](TPdfCanvas& c) { c.ApplyMatrix(320, 0, 0, 240, 5, 45); }, "320 0 0 240 5 45 cm\n"},
      {"move", [](TPdfCanvas& c) { c.PathMoveTo(12.346f, 0.004f); }, "12.35 0 m\n"},
      {"line", [](TPdfCanvas& c) { c.PathLineTo(-1.236f, 842); }, "-1.23 842 l\n"},
      {"rect", [](TPdfCanvas& c) { c.PathRect(5, 45, 320.5f, 240.25f); }, "5 45 320.5 240.25 re\n"},
      {"close end clip", [](TPdfCanvas& c) { c.PathClose(); c.PathEnd(); c.PathClip(); }, "h\nn\nW\n"},
      {"text", [](TPdfCanvas& c) { c.TextBegin(); c.TextMove(5, 27.5f); c.TextShow("a(b)"); c.TextEnd(); },
       "BT\n5 27.5 Td\n(a\\(b\\)) Tj\nET\n"},
      {"text in WinAnsi", [](TPdfCanvas& c) { c.TextShow("K\xC3\xB6ln 5 \xE2\x82\xAC \xCE\xA9"); },
       "(K\xF6ln 5 \x80 ?) Tj\n"},
      {"font", [](TPdfCanvas& c) { c.TextFont("/F1", 12.5f); }, "/F1 12.5 Tf\n"},
      {"paint", [](TPdfCanvas& c) { c.PaintXObject("bild0"); }, "/bild0 Do\n"},
      {"black", [](TPdfCanvas& c) { c.FillColor(0); }, "0 0 0 rg\n"},
      {"system colour", [](TPdfCanvas& c) { c.FillColor(-16777201); }, "0 0 0 rg\n"},
      {"colour", [](TPdfCanvas& c) { c.FillColor(0x0180FF); }, "1 0.5 0 rg\n"},
      {"char space", [](TPdfCanvas& c) { c.SetCharSpace(2); c.SetCharSpace(2); }, "2 Tc\n"},
      {"word space", [](TPdfCanvas& c) { c.SetWordSpace(1.5f); }, "1.5 Tw\n"},
      {"same font", [](TPdfCanvas& c) { c.SelectFont("Arial", 10); }, ""},
      {"font size", [](TPdfCanvas& c) { c.SelectFont("Arial", 12); }, "/F0 12 Tf\n"},
      {"new font", [](TPdfCanvas& c) { c.SelectFont("Times-Bold", 12); }, "/F1 12 Tf\n"},
  };
  for (auto& c : cases) EXPECT_EQ(Written(c.draw), c.lines) << c.what;
  // SelectFont registered both fonts in the page's Font resources.
  EXPECT_EQ(pdf_testing::ValueOf(*canvas().GetPage().LookupDictionary("Resources")->LookupDictionary("Font")),
            "<<\r\n/F0 6 0 R\r\n/F1 7 0 R\r\n>>");
}

TEST_F(CanvasTest, MeasuresWithTheFontTable) {
  TPdfCanvasAttribute& state = canvas().State();
  // Helvetica 10 gives A a width of 6.67, so "AB" is 13.34.
  EXPECT_FLOAT_EQ(canvas().MeasureWidth("AB"), 13.34f);
  canvas().SetWordSpace(3);
  EXPECT_FLOAT_EQ(canvas().MeasureWidth("A B"), 6.67f + 2.78f + 3 + 6.67f) << "a blank inside gets word space";
  EXPECT_FLOAT_EQ(canvas().MeasureWidth("A "), 6.67f + 2.78f) << "a blank at the end does not";
  canvas().SetWordSpace(0);
  canvas().SetCharSpace(2);
  // Char space is added per character and taken off once at the end, so the empty string measures
  // -2.
  EXPECT_FLOAT_EQ(canvas().MeasureWidth(""), -2);
  // Three characters, but the no-break space has width 0, so only the two A's get char space: 2 ×
  // 2 − 2 = 2.
  EXPECT_FLOAT_EQ(canvas().MeasureWidth("A\xC2\xA0" "A"), 6.67f * 2 + 2) << "a width-0 character gets no char space";
  canvas().SetCharSpace(0);
  state.SetHorizontalScaling(50);
  EXPECT_FLOAT_EQ(canvas().MeasureWidth("A"), 3.335f);
  state.SetHorizontalScaling(100);
  // In WinAnsi both ä and € are 5.56 wide; CharCount below counts characters, not UTF-8 bytes: K,
  // ö, l, n, blank and € make 6.
  EXPECT_FLOAT_EQ(canvas().MeasureWidth("\xC3\xA4\xE2\x82\xAC"), 11.12f) << "umlaut and euro in WinAnsi";
  EXPECT_EQ(canvas().CharCount("K\xC3\xB6ln \xE2\x82\xAC"), 6);
}

// The rectangle has left 10, top 100, right 110 and bottom 80. The baseline sits 8.5 below the top
// in every case. Right alignment: 110 − 45.56 = 64.44, written as 64. Centring: 10 + (100 − 45.56)
// / 2 = 37.22, written as 37. Alignment 7 falls back to left.
TEST_F(CanvasTest, TextInRectAlignsOnTheTopLine) {
  // "Mosaikum" in Helvetica 10: 8.33 + 5.56 + 5 + 5.56 + 2.22 + 5 + 5.56 + 8.33 = 45.56 points.
  const TPdfRect rect = MakeRect(10, 100, 110, 80);
  struct Case {
    int alignment;
    bool clipping;
    const char* lines;
  } cases[] = {
      {0, false, "BT\n10 91.5 Td\n(Mosaikum) Tj\nET\n"},
      {1, false, "BT\n64 91.5 Td\n(Mosaikum) Tj\nET\n"},
      {2, false, "BT\n37 91.5 Td\n(Mosaikum) Tj\nET\n"},
      {7, false, "BT\n10 91.5 Td\n(Mosaikum) Tj\nET\n"},
      {0, true, "q\n10 100 m\n10 80 l\n110 80 l\n110 100 l\nh\nW\nn\nBT\n10 91.5 Td\n(Mosaikum) Tj\nET\nQ\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Written([&](TPdfCanvas& cv) { cv.TextInRect(rect, "Mosaikum", c.alignment, c.clipping); }), c.lines)
        << c.alignment;
  // Halves go to the even neighbour: "abc" in Courier 10 is 18 points wide.
  canvas().SelectFont("FixedWidth", 10);
  // (101 − 18) / 2 = 41.5 rounds up to the even 42; (99 − 18) / 2 = 40.5 rounds down to the even
  // 40.
  EXPECT_EQ(Written([](TPdfCanvas& c) { c.TextInRect(MakeRect(0, 50, 101, 0), "abc", 2, false); }),
            "BT\n42 41.5 Td\n(abc) Tj\nET\n");
  EXPECT_EQ(Written([](TPdfCanvas& c) { c.TextInRect(MakeRect(0, 50, 99, 0), "abc", 2, false); }),
            "BT\n40 41.5 Td\n(abc) Tj\nET\n");
}

// A plain draw scales the unit square with cm inside q/Q. The Ex form first clips to its second
// rectangle.
TEST_F(CanvasTest, DrawsRegisteredPicturesAndPutsThemInThePageResources) {
  doc.AddImage("bild0", JpegImageObject("jpeg", 320, 240));
  EXPECT_EQ(Written([](TPdfCanvas& c) { c.DrawXObject("bild0", 5, 45, 320, 240); }),
            "q\n320 0 0 240 5 45 cm\n/bild0 Do\nQ\n");
  EXPECT_EQ(Written([](TPdfCanvas& c) { c.DrawXObjectEx("bild0", 5, 45, 320, 240, 5, 45, 300, 200); }),
            "q\n5 45 300 200 re\nW\nn\n320 0 0 240 5 45 cm\n/bild0 Do\nQ\n");
  // Drawing a picture adds its name to the page's XObject resources.
  EXPECT_EQ(pdf_testing::ValueOf(*canvas().GetPage().LookupDictionary("Resources")->LookupDictionary("XObject")),
            "<<\r\n/bild0 7 0 R\r\n>>");
  // An unknown name throws before anything is written, and the message starts with the method's
  // name.
  try {
    canvas().DrawXObject("bild9", 0, 0, 1, 1);
    ADD_FAILURE() << "drew an unknown picture";
  } catch (const EPdfInvalidValue& e) {
    EXPECT_EQ(e.Message(), "DrawXObject --XObject not found: bild9");
  }
  try {
    canvas().DrawXObjectEx("bild9", 0, 0, 1, 1, 0, 0, 1, 1);
    ADD_FAILURE() << "drew an unknown picture";
  } catch (const EPdfInvalidValue& e) {
    EXPECT_EQ(e.Message(), "DrawXObjectEx --XObject not found: bild9");
  }
}

TEST_F(CanvasTest, RangeChecksKeepTheOldValueAndWriteNothing) {
  struct Case {
    const char* what;
    std::function<void(TPdfCanvas&)> call;
    const char* message;
  } refused[] = {
      {"word space", [](TPdfCanvas& c) { c.SetWordSpace(-0.5f); }, "SetWordSpace --invalid word space"},
      {"char space low", [](TPdfCanvas& c) { c.SetCharSpace(-30.5f); }, "SetCharSpace --invalid char space"},
      {"char space high", [](TPdfCanvas& c) { c.SetCharSpace(300.5f); }, "SetCharSpace --invalid char space"},
      {"font size", [](TPdfCanvas& c) { c.State().SetFontSize(301); }, "SetFontSize --invalid font size"},
      {"scaling", [](TPdfCanvas& c) { c.State().SetHorizontalScaling(9); },
       "SetHorizontalScaling --invalid horizontal scaling"},
      {"leading", [](TPdfCanvas& c) { c.State().SetLeading(-1); }, "SetLeading --invalid leading"},
  };
  for (auto& c : refused) {
    std::string message = "nothing raised";
    std::string lines = Written([&](TPdfCanvas& cv) {
      try {
        c.call(cv);
      } catch (const EPdfInvalidValue& e) {
        message = e.Message();
      }
    });
    EXPECT_EQ(message, c.message) << c.what;
    EXPECT_EQ(lines, "") << c.what;
  }
  EXPECT_EQ(canvas().State().CharSpace(), 0);
  EXPECT_EQ(canvas().State().FontSize(), 10);
  EXPECT_EQ(canvas().State().HorizontalScaling(), 100);
  // -30 and 300 are the accepted bounds. -30 plus half a hundredth is cut to -29.99.
  EXPECT_EQ(Written([](TPdfCanvas& c) { c.SetCharSpace(-30); c.SetCharSpace(300); }), "-29.99 Tc\n300 Tc\n")
      << "negatives are cut toward zero after adding the half";
}

// The page size lives in MediaBox. Without a MediaBox, PageHeightOf falls back to 842 and
// SetPageWidth throws.
TEST_F(CanvasTest, PageSizeAndStateAcrossPages) {
  canvas().SetPageWidth(330);
  canvas().SetPageHeight(290);
  EXPECT_EQ(pdf_testing::Emitted(*canvas().GetPage().Lookup("MediaBox")), "[0 0 330 290 ]");
  EXPECT_FLOAT_EQ(canvas().PageHeightOf(), 290);
  canvas().GetPage().Remove("MediaBox");
  EXPECT_FLOAT_EQ(canvas().PageHeightOf(), 842);
  try {
    canvas().SetPageWidth(1);
    ADD_FAILURE() << "changed a page without a media box";
  } catch (const EPdfInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "Can not chenge width of this page..");
  }

  // AddPage stores the old page's font, size and scaling under underscore keys. The new page
  // starts again with F0 at 10, and the stored keys never appear in the page's written form.
  canvas().SelectFont("Times-Roman", 14);
  TPdfDictionary& first = canvas().GetPage();
  doc.AddPage();
  EXPECT_EQ(first.LookupName("_Font")->Value(), "Times-Roman");
  EXPECT_FLOAT_EQ(static_cast<float>(first.LookupReal("_Font_Size")->Value()), 14);
  EXPECT_EQ(first.LookupNumber("_HScalling")->Value(), 100);
  EXPECT_EQ(Contents(), "/F0 10 Tf\n");
  EXPECT_EQ(pdf_testing::ValueOf(first).find("_Font"), std::string::npos) << "kept state is never written";

  // A document that was initialised but has no page throws when asked for its page.
  TPdfDoc closed;
  try {
    closed.InitDocument();
    closed.GetCanvas().GetPage();
    ADD_FAILURE() << "a canvas without a page answered one";
  } catch (const EPdfInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "GetPage --the Page is nil");
  }
}
