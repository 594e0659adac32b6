/*
 * Checks the gallery run's small text routines. HTML colour text is read and written with red in
 * the lowest byte of a TColor. A picture's kind is chosen from the end of its path, with case as
 * written. Output file names are numbered from zero. Field checks report only the first field that
 * is out of range or not a whole number.
 */
#include <gtest/gtest.h>

#include "gallery/common/html_color.h"
#include "gallery/run/field_checks.h"
#include "gallery/run/output_names.h"
#include "gallery/run/picture_kind.h"
#include "tests/gallery/gallery_window_fixture.h"

namespace {

TEST(HtmlColor, ReadsAndWritesRedFirst) {
  const struct {
    const char* text;
    TColor color;
  } cases[] = {
      {"#FF0000", 0x0000FF}, {"#0000FF", 0xFF0000}, {"#123456", 0x563412},
      {"#ff8000", 0x0080FF}, {"#zzzzzz", 0},        {"#FF", 0xFF0000},
      {"", 0},               {"#", 0},              {"#12345678", 0x563412},
  };
  // Text that is not hex, empty text or a lone "#" gives 0. Digits after the sixth are ignored, so
  // "#12345678" reads like "#123456".
  for (const auto& c : cases) EXPECT_EQ(HtmlToColor(c.text), c.color) << c.text;
  EXPECT_EQ(ColorToHtml(0xFFFFFF), "#FFFFFF");
  EXPECT_EQ(ColorToHtml(0x563412), "#123456");
  EXPECT_EQ(ColorToHtml(0x0000FF), "#FF0000");
  // Reading and writing back keeps the upper-case digits.
  EXPECT_EQ(ColorToHtml(HtmlToColor("#A0B1C2")), "#A0B1C2");
}

TEST(PictureKind, ByTheLastFiveCharactersCaseAsWritten) {
  const struct {
    const char* path;
    TPictureKind kind;
  } cases[] = {
      {"/p/a.jpg", TPictureKind::pkJpeg},      {"/p/a.JPEG", TPictureKind::pkJpeg},
      {"/p/a.jpeg", TPictureKind::pkJpeg},     {"/p/a.JPG", TPictureKind::pkJpeg},
      {"/p/a.Jpg", TPictureKind::pkNone},      {"/p/a.png", TPictureKind::pkNone},
      {"/p/a.bmp", TPictureKind::pkBitmap},    {"/p/A.GIF", TPictureKind::pkGif},
      {"/p/x.emf", TPictureKind::pkMetafile},  {"/p/x.WMF", TPictureKind::pkMetafile},
      {"a.gif", TPictureKind::pkGif},          {"/p.jpg/readme", TPictureKind::pkNone},
  };
  // The mixed case ".Jpg" is not matched. "/p.jpg/readme" shows that only the end of the path
  // counts, not a folder name.
  for (const auto& c : cases) EXPECT_EQ(PictureKindOf(c.path), c.kind) << c.path;
}

TEST(OutputNames, NumberedFromZeroByKind) {
  EXPECT_EQ(ThumbnailFileName("/d/", 0, false), "/d/th_0.jpg");
  EXPECT_EQ(ThumbnailFileName("/d/", 12, true), "/d/th_12.gif");
  EXPECT_EQ(FullSizeFileName("/d/", 3, false), "/d/th_3_big.jpg");
  // PDF and mail names go into their fixed folders under the given base path.
  EXPECT_EQ(PdfPictureFileName("/app/", 7, true), "/app/PDFIMAGES/7.gif");
  EXPECT_EQ(MailThumbnailFileName("/app/", 2, false), "/app/OutMail/th_2.jpg");
}

using FieldChecks = GalleryState;

TEST_F(FieldChecks, NamesTheFirstBadField) {
  SetLanguage("eng");
  // A leading space, as in " 3", is still accepted.
  EXPECT_FALSE(FirstBadField({{"Width", "100", 1, 1000}, {"Rows", " 3", 1, 20}}));
  const struct {
    const char* text;
    bool good;
  } values[] = {{"1", true}, {"100", true}, {"0", false}, {"101", false},
                {"abc", false}, {"", false}, {"2.5", false}};
  // Bounds are inclusive: 1 and 100 pass, 0 and 101 fail, and a fraction or empty text fails.
  for (const auto& v : values)
    EXPECT_EQ(!FirstBadField({{"Percent", v.text, 1, 100}}).has_value(), v.good) << v.text;
  const auto message = FirstBadField({{"Height", "5", 1, 10}, {"Width", "x", 1, 10},
                                      {"Rows", "y", 1, 10}});
  ASSERT_TRUE(message);
  // Only the first bad field is named, in quotes; a later bad field such as Rows is left out.
  EXPECT_NE(message->find("\"Width\""), std::string::npos);
  EXPECT_EQ(message->find("Rows"), std::string::npos);
  EXPECT_EQ(UnknownPictureTypeMessage("/p/a.Jpg"), "/p/a.Jpg cannot be read: unknown picture type");
}

}  // namespace
