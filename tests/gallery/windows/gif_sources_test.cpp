// GIF sources through the build run's modes: thumbnails and full pictures
// stay GIF and keep their transparency, the e-mail gallery refers to them as
// GIF, the PDF page shows white where the source was transparent.
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "gallery/windows/copyright_dialog.h"
#include "gallery/windows/main_window.h"
#include "gallery/windows/pdf_ready_notice.h"
#include "gif/gif_image.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "tests/gallery/gallery_window_fixture.h"
#include "tests/support/ppm_file.h"
#include "tests/support/tools.h"

using testing_support::RunTool;

namespace {

// A 60 x 40 picture by ImageMagick: a red block on a transparent ground.
void WriteTransparentGif(const std::string& path) {
  // The transparent canvas gets a red block from 10,8 to 49,31 inclusive, which is 40 x 24 pixels.
  auto made = RunTool({"convert", "-size", "60x40", "xc:none", "-fill", "red", "-draw", "rectangle 10,8 49,31", path});
  // A fatal assertion is allowed here only because the function returns void.
  ASSERT_EQ(made.exit_code, 0) << made.output;
}

// ImageMagick's reading of one pixel, as "r,g,b,alpha" (alpha 0 or 1).
std::string PixelAsImageMagickReadsIt(const std::string& path, int x, int y) {
  // "[0]" reads the first frame. The fx terms scale red, green and blue to whole numbers from 0 to
  // 255, followed by the alpha. "info:" prints the result as the tool's output.
  auto r = RunTool({"convert", path + "[0]", "-format",
                    "%[fx:int(255*p{" + std::to_string(x) + "," + std::to_string(y) + "}.r)],%[fx:int(255*p{" +
                        std::to_string(x) + "," + std::to_string(y) + "}.g)],%[fx:int(255*p{" + std::to_string(x) +
                        "," + std::to_string(y) + "}.b)],%[fx:p{" + std::to_string(x) + "," + std::to_string(y) +
                        "}.a]",
                    "info:"});
  // This is a non-fatal check, since fatal assertions cannot be used in a function that returns a
  // value.
  EXPECT_EQ(r.exit_code, 0) << r.output;
  return r.output;
}

using GifSources = GalleryWindows;

TEST_F(GifSources, ThumbnailOfATransparentGifIsATransparentGif) {
  REQUIRE_TOOL("convert");
  REQUIRE_TOOL("gifsicle");
  // The list starts empty, so the GIF is entry 0 and its thumbnail is th_0.
  ListPictures(0, 0, 0);
  WriteTransparentGif(dir.File("a.gif"));
  AddEntry(dir.File("a.gif"));
  Form1->BitBtn2Click(nullptr);
  ASSERT_TRUE(FileExists(Out("th_0.gif"))) << (asked.empty() ? "" : asked[0].text);
  EXPECT_FALSE(FileExists(Out("th_0.jpg")));
  auto info = RunTool({"gifsicle", "--info", Out("th_0.gif")});
  // 60 x 40 gives 11 x 7 by the same one-under-a-fifth sizing as the JPEG thumbnails.
  EXPECT_NE(info.output.find("logical screen 11x7"), std::string::npos) << info.output;
  EXPECT_NE(info.output.find("transparent"), std::string::npos) << info.output;
  // The last character of the reading is the alpha.
  EXPECT_EQ(PixelAsImageMagickReadsIt(Out("th_0.gif"), 0, 0).back(), '0');  // the ground stays transparent
  // Pixel 5,3 of the 11 x 7 thumbnail maps to about 27,17 in the source, which lies inside the red
  // block.
  EXPECT_EQ(PixelAsImageMagickReadsIt(Out("th_0.gif"), 5, 3), "255,0,0,1");
}

TEST_F(GifSources, EMailGalleryHandsOverAGifThumbnail) {
  REQUIRE_TOOL("convert");
  ListPictures(1, 64, 48);
  WriteTransparentGif(dir.File("a.gif"));
  AddEntry(dir.File("a.gif"));
  Form1->RadioButton4->SetChecked(true);
  Form1->BitBtn2Click(nullptr);
  const std::string mail = dir.Folder() + "OutMail/";
  // The JPEG entry comes first and keeps its JPEG thumbnail. The GIF entry's thumbnail stays GIF.
  EXPECT_TRUE(FileExists(mail + "th_0.jpg"));
  ASSERT_TRUE(FileExists(mail + "th_1.gif"));
  TGIFImage thumbnail;
  thumbnail.LoadFromFile(mail + "th_1.gif");
  EXPECT_TRUE(thumbnail.HasTransparentFrame());
  const std::string body = ReadFileBytes(mail + "index.html");
  // The mail page refers to each thumbnail by content id, under its own extension.
  EXPECT_NE(body.find("<img src=cid:th_1.gif>"), std::string::npos) << body;
  EXPECT_NE(body.find("<img src=cid:th_0.jpg>"), std::string::npos) << body;
}

TEST_F(GifSources, PdfPageShowsWhiteWhereTheGifWasTransparent) {
  REQUIRE_TOOL("convert");
  REQUIRE_TOOL("pdftoppm");
  ListPictures(0, 0, 0);
  WriteTransparentGif(dir.File("a.gif"));
  AddEntry(dir.File("a.gif"));
  Form1->RadioButton10->SetChecked(true);
  Form1->CheckBox11->SetChecked(false);
  SetModalAnswerer([this](const TModalRequest& request) {
    asked.push_back(request);
    TModalAnswer reply;
    // The PDF-ready notice gets 2, while every other request, including the save dialog, gets OK.
    reply.modal_result = request.form == Form20 ? 2 : mrOk;
    if (request.kind == TModalKind::mkSaveDialog) reply.files = {dir.File("galerie")};
    return reply;
  });
  Form1->BitBtn2Click(nullptr);
  EXPECT_TRUE(FileExists(dir.File("PDFIMAGES/0.gif")));
  ASSERT_TRUE(FileExists(dir.File("galerie.pdf")));
  // At 72 dpi one pixel is one point, so page-1.ppm shows the page point for point.
  auto pages = RunTool({"pdftoppm", "-r", "72", dir.File("galerie.pdf"), dir.File("page")});
  ASSERT_EQ(pages.exit_code, 0) << pages.output;
  const auto page = testing_support::ReadPpm(dir.File("page-1.ppm"));
  // The picture sits 5 points in; its ground is white, its block red.
  EXPECT_LT(testing_support::MeanDifference(page, 6, 6, 8, 4, [](int, int) { return clWhite; }), 8);
  EXPECT_LT(testing_support::MeanDifference(page, 20, 18, 20, 10, [](int, int) { return clRed; }), 8);
}

// A 64 x 64 GIF whose image data is just a clear and an end code: it loads
// with a warning (no pixel reached) and goes through every mode.
TEST_F(GifSources, AGifWhoseDataReachesNoPixelGoesThroughEveryMode) {
  const std::string screen = std::string("GIF89a\x40\x00\x40\x00\x80\x00\x00", 13) + std::string("\0\0\0\xFF\xFF\xFF", 6);
  const std::string frame = std::string("\x2C\x00\x00\x00\x00\x40\x00\x40\x00\x00", 10) +
                            std::string("\x02\x01\x2C\x00;", 5);  // clear, end in 3-bit codes
  // The list holds only this GIF, which becomes entry 0 in every mode.
  ListPictures(0, 0, 0);
  WriteFileBytes(dir.File("leer.gif"), screen + frame);
  AddEntry(dir.File("leer.gif"));
  TForm1& f = *Form1;
  const struct {
    const char* mode;
    std::function<void()> options;
    std::string written;
  } cases[] = {
      {"thumbnails", [&] { f.RadioButton5->SetChecked(true); }, Out("th_0.gif")},
      {"thumbnails of 100 %",
       [&] {
         f.RadioButton5->SetChecked(true);
         f.Edit1->SetText("100");
       },
       Out("th_0.gif")},
      {"e-mail", [&] { f.RadioButton4->SetChecked(true); }, dir.File("OutMail/th_0.gif")},
      {"web, kept, measured and stamped",
       [&] {
         f.RadioButton3->SetChecked(true);
         f.CheckBox3->SetChecked(true);
         Form9->Edit1->SetText("(c) Anna");
       },
       Out("th_0_big.gif")},
      {"web, shrunk",
       [&] {
         f.RadioButton3->SetChecked(true);
         f.CheckBox9->SetChecked(true);
       },
       Out("th_0_big.gif")},
      {"PDF", [&] { f.RadioButton10->SetChecked(true); }, dir.File("PDFIMAGES/0.gif")},
  };
  SetModalAnswerer([this](const TModalRequest& request) {
    asked.push_back(request);
    TModalAnswer reply;
    reply.modal_result = request.form == Form20 ? 2 : 6;  // no viewer; overwrite
    if (request.kind == TModalKind::mkSaveDialog) reply.files = {dir.File("galerie")};
    return reply;
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // Every case starts from the same options, so nothing from the previous mode carries over.
    f.RadioButton1->SetChecked(true);
    f.Edit1->SetText("20");
    f.CheckBox3->SetChecked(false);
    f.CheckBox9->SetChecked(false);
    f.CheckBox11->SetChecked(false);
    f.ComboBox1->SetItemIndex(0);
    Form9->Edit1->SetText("");
    c.options();
    // Deleting the file first means that finding it afterwards proves this run wrote it.
    DeleteFile(c.written);
    try {
      f.BitBtn2Click(nullptr);
    } catch (const Exception& e) {
      // A thrown error is reported with its message. The check below then stops the test if the
      // file is missing.
      ADD_FAILURE() << e.Message();
    }
    ASSERT_TRUE(FileExists(c.written)) << (asked.empty() ? "" : asked.back().text);
    TGIFImage written;
    written.LoadFromFile(c.written);
    // The written GIF must load and hold a picture even though the source data reached no pixel.
    EXPECT_FALSE(written.Empty());
  }
}

}  // namespace
