/*
 * Tests how report labels and images write into a PDF page's content stream. ItemsTest places a
 * layout panel at (5, 5) on a report page. Print attaches an item to that panel, opens a fresh PDF
 * page, points the report canvas at it and drops earlier output. It then prints the whole page,
 * detaches the item and returns only the bytes that print added. Results are checked as exact
 * content-stream text, as the canvas's graphics state afterwards, and as XObjects and
 * cross-reference counts in the document; errors come through MessageOf or a MessageRecorder
 * hooked on the canvas.
 */
#include <gtest/gtest.h>

#include <memory>

#include "pdf/pdf_exceptions.h"
#include "pdf/report_image.h"
#include "pdf/report_label.h"
#include "pdf/report_page.h"
#include "pdf/report_panels.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/jpeg_image.h"
#include "tests/pdf/raised_message.h"
#include "tests/pdf/report_fixture.h"

using pdf_testing::MessageOf;
using pdf_testing::MessageRecorder;
using pdf_testing::ReportCanvasHarness;

namespace {

// No pixels are painted here, so callers can rely only on the bitmap's size and 24-bit format.
std::unique_ptr<TBitmap> SolidBitmap(int width, int height) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(width, height);
  return bitmap;
}

// Wraps a compressed JPEG of such a bitmap in a TPicture, the kind of picture a TPRJpegImage
// accepts through its setter.
std::unique_ptr<TPicture> JpegPicture(int width, int height) {
  TJPEGImage jpeg;
  jpeg.Assign(*SolidBitmap(width, height));
  jpeg.Compress();
  auto picture = std::make_unique<TPicture>();
  picture->SetGraphic(&jpeg);
  return picture;
}

// A page of 842 points with one panel at (5, 5) holding the item.
class ItemsTest : public ::testing::Test {
 protected:
  // Every item printed by these tests is offset by the panel's (5, 5) corner on the page.
  void SetUp() override {
    panel.SetParent(&page);
    panel.SetBounds(5, 5, 400, 400);
  }
  // Each call adds a new PDF page and re-targets the canvas, so repeated prints of one item land
  // on separate pages of the same document. The first Written() drops whatever the new page
  // already holds, and detaching the item afterwards frees the panel for the next item.
  std::string Print(TPRItem& item) {
    item.SetParent(&panel);
    harness.doc.AddPage();
    harness.canvas.SetPdfCanvas(&harness.doc.GetCanvas());
    harness.Written();
    page.Print(harness.canvas);
    item.SetParent(nullptr);
    return harness.Written();
  }

  ReportCanvasHarness harness;
  TPRPage page;
  TPRLayoutPanel panel;
};

TEST_F(ItemsTest, LabelPrintsItsTextState) {
  TPRLabel label;
  label.SetBounds(10, 20, 100, 30);
  label.SetCaption("Hallo");
  label.SetFontName(fnTimesRoman);
  label.SetFontBold(true);
  label.SetFontSize(10);
  label.SetFontColor(RGB(255, 0, 0));
  label.SetAlignment(taCenter);
  // Font F1 after the page's Arial, red, then the text centred in (15, 25)-(115, 55).
  const std::string written = Print(label);
  EXPECT_NE(written.find("/F1 10 Tf\n1 0 0 rg\nBT\n"), std::string::npos) << written;
  // The baseline 808.5 is the item's top edge 842 - 25 = 817 less 0.85 of the 10-point size; the x
  // offset is not checked, since centring depends on the measured width.
  EXPECT_NE(written.find(" 808.5 Td\n(Hallo) Tj\nET\n"), std::string::npos) << written;
  // The label's font stays selected on the canvas after printing, and bold Times Roman gives this
  // alias.
  EXPECT_EQ(harness.doc.GetCanvas().State().Font()->Alias(), "Times-Bold");
}

// With no caption nothing is written and the canvas keeps its own size 10 and character space 0
// instead of taking the label's 20 and 3.
TEST_F(ItemsTest, EmptyLabelLeavesTheCanvasAlone) {
  TPRLabel label;
  label.SetFontSize(20);
  label.SetCharSpace(3);
  EXPECT_EQ(Print(label), "");
  EXPECT_EQ(harness.doc.GetCanvas().State().FontSize(), 10);
  EXPECT_EQ(harness.doc.GetCanvas().State().CharSpace(), 0);
}

// A single character has no gap to widen, and the 26-letter caption expects zero too rather than a
// negative spacing.
TEST_F(ItemsTest, JustifiedLabelSpreadsItsCharacters) {
  struct Case {
    const char* caption;
    int width;
    bool spread;
  } cases[] = {{"abc", 100, true}, {"a", 100, false}, {"abcdefghijklmnopqrstuvwxyz", 100, false}};
  for (const Case& c : cases) {
    TPRLabel label;
    label.SetParent(&panel);
    label.SetCaption(c.caption);
    label.SetWidth(c.width);
    // Measured before justification is switched on, so the expected spacing is based on the plain
    // text width.
    const float measured = label.GetTextWidth();
    label.SetAlignJustified(true);
    label.SetCharSpace(7);  // not used when justified
    // Only the canvas state after printing is checked; the written bytes are ignored.
    Print(label);
    // "abc": the 100 points less the text's width, shared by two gaps.
    EXPECT_FLOAT_EQ(harness.doc.GetCanvas().State().CharSpace(), c.spread ? (100 - measured) / 2 : 0) << c.caption;
  }
}

// The PDF alias joins the font name with Bold, Italic or BoldItalic, while the screen font keeps
// only the family. A fresh label's screen size is 9, and the loop shows sizes 10 and 11 both
// giving 8.
TEST(ReportLabel, FontsAndSettersFollowTheirRules) {
  TPRLabel label;
  struct Case {
    TPRFontName name;
    bool bold, italic;
    const char* alias;
    const char* screen;
  } cases[] = {{fnTimesRoman, true, true, "Times-BoldItalic", "Times New Roman"},
               {fnFixedWidth, false, false, "FixedWidth", "Courier New"},
               {fnArial, true, false, "Arial-Bold", "Arial"},
               {fnArial, false, true, "Arial-Italic", "Arial"}};
  for (const Case& c : cases) {
    label.SetFontName(c.name);
    label.SetFontBold(c.bold);
    label.SetFontItalic(c.italic);
    EXPECT_EQ(label.PdfFontName(), c.alias);
    EXPECT_EQ(label.ScreenFont().Name, c.screen);
  }
  EXPECT_EQ(label.ScreenFont().Size, 9);
  for (auto [size, screen] : {std::pair{10.0f, 8}, std::pair{11.0f, 8}, std::pair{12.0f, 9}}) {
    label.SetFontSize(size);
    EXPECT_EQ(label.ScreenFont().Size, screen) << size;
  }
  // Zero and negative sizes do not take, leaving the earlier 12; a negative word space does not
  // take either, yet a negative character space is kept.
  label.SetFontSize(0);
  label.SetFontSize(-1);
  EXPECT_EQ(label.FontSize(), 12);
  label.SetWordSpace(-1);
  EXPECT_EQ(label.WordSpace(), 0);
  label.SetCharSpace(-1);
  EXPECT_EQ(label.CharSpace(), -1);
  // A colour with bits above the 24 RGB bits raises EPdfInvalidValue; the negative value below is
  // stored as given.
  EXPECT_EQ(MessageOf<EPdfInvalidValue>([&] { label.SetFontColor(0x10000000); }),
            "the color you selected is not allowed.");
  label.SetFontColor(-16777201);  // a system colour passes
  EXPECT_EQ(label.FontColor(), -16777201);
}

TEST_F(ItemsTest, SharedImageIsOneObjectDrawnOnEveryPage) {
  TPRJpegImage image;
  image.SetName("bild0");
  auto picture = JpegPicture(20, 10);
  image.SetPicture(picture.get());
  image.SetBounds(0, 0, 20, 10);
  const std::string first = Print(image);
  const int objects = harness.doc.XrefTable()->Count();
  EXPECT_EQ(Print(image), first);
  // The matrix scales the unit image to 20 x 10 and moves it to x 5 and y 842 - (5 + 10) = 827,
  // the item's bottom edge in PDF coordinates.
  EXPECT_EQ(first, "q\n20 0 0 10 5 827 cm\n/bild0 Do\nQ\n");
  EXPECT_NE(harness.doc.FindXObject("bild0"), nullptr);
  // Only the new page and its contents were added, so the second print reused the XObject that the
  // first one registered.
  EXPECT_EQ(harness.doc.XrefTable()->Count(), objects + 2);  // page and contents only: no second image
}

// With sharing off each print registers a new XObject named by the item name plus a number; the
// scan up to 65535 needs no particular numbering, only exactly two hits.
TEST_F(ItemsTest, UnsharedImagesGetNumberedNames) {
  for (bool jpeg : {true, false}) {
    std::unique_ptr<TPRImage> image = jpeg ? std::make_unique<TPRJpegImage>() : std::make_unique<TPRImage>();
    image->SetName(jpeg ? "foto" : "grafik");
    image->SetSharedImage(false);
    auto picture = JpegPicture(8, 8);
    // A JPEG item takes its picture through the setter, while a plain image gets a bitmap assigned
    // straight into its own picture.
    if (jpeg)
      image->SetPicture(picture.get());
    else
      image->Picture().Bitmap().Assign(*SolidBitmap(8, 8));
    Print(*image);
    Print(*image);
    int found = 0;
    for (int n = 0; n < 65535; ++n)
      if (harness.doc.FindXObject(image->Name() + std::to_string(n)) != nullptr) ++found;
    EXPECT_EQ(found, 2) << image->Name();
  }
}

TEST_F(ItemsTest, UnstretchedPictureIsCutToTheItem) {
  TPRImage image;
  image.SetName("grafik");
  image.SetStretch(false);
  image.Picture().Bitmap().Assign(*SolidBitmap(200, 100));
  // In PDF terms the clip box starts at y 842 - 5 - 50 = 787 and the picture's bottom at 842 - 5 -
  // 100 = 737, so its lower half falls outside the clip.
  image.SetBounds(0, 0, 100, 50);
  // Drawn 200 x 100 from the item's top-left corner (5, 5), clipped to 100 x 50.
  EXPECT_EQ(Print(image), "q\n5 787 100 50 re\nW\nn\n200 0 0 100 5 737 cm\n/grafik Do\nQ\n");
}

// Each item kind refuses the other kind of picture in its setter; pictures that bypass the setter
// are rejected at print time, where nothing is written and texts go to the canvas hook.
TEST_F(ItemsTest, PicturesOfTheWrongKind) {
  TPRJpegImage jpeg_item;
  TPRImage bitmap_item;
  auto jpeg = JpegPicture(4, 4);
  TPicture bitmap;
  bitmap.Bitmap().Assign(*SolidBitmap(4, 4));
  EXPECT_EQ(MessageOf<Exception>([&] { jpeg_item.SetPicture(&bitmap); }), "only jpeg image is allowed.");
  EXPECT_EQ(MessageOf<Exception>([&] { bitmap_item.SetPicture(jpeg.get()); }), "only bitmap image is allowed.");
  // The refused setter leaves the item's picture without a graphic.
  EXPECT_EQ(jpeg_item.Picture().Graphic(), nullptr);

  MessageRecorder messages;
  harness.canvas.OnMessage = messages.Hook();
  jpeg_item.Picture().Bitmap().Assign(*SolidBitmap(4, 4));  // slipped past the setter
  // Setting the graphic on the picture itself skips the item's kind check.
  bitmap_item.Picture().SetGraphic(jpeg->Graphic());
  EXPECT_EQ(Print(jpeg_item), "");
  EXPECT_EQ(Print(bitmap_item), "");
  TPRJpegImage empty_item;
  // An item whose picture never got a graphic also prints nothing; the three faulty prints
  // together leave the four recorded texts in this order.
  Print(empty_item);
  EXPECT_EQ(messages.Texts(), (std::vector<std::string>{" not (FPicture.Graphic is TJpegImage)", "geht nicht",
                                                         "FPicture.Graphic = nil", "geht nicht"}));
}

}  // namespace
