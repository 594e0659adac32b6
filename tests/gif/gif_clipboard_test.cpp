// GIF pictures through the desktop's clipboard (Qt's, in-process under the
// offscreen platform): the GIF stream under the format "GIF Image" with the
// first frame as the picture other programs paste, pictures pasted by
// others, refused formats, and the empty picture that puts nothing there.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "gif/gif_exception.h"
#include "gif/gif_image.h"
#include "platform/core/files.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/picture.h"
#include "tests/platform/graphics/gui_app.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tools.h"

using testing_support::RunTool;

namespace {

// Qt's MIME name for the clipboard format registered as "GIF Image"; reading it gives the raw GIF
// stream a save put there.
const char kGifMime[] = "application/x-qt-windows-mime;value=\"GIF Image\"";

class GifClipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureGuiApplication();
    // Without a QGuiApplication there is no clipboard, so the test skips rather than fails.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
      GTEST_SKIP() << "an earlier test of this process made an application without a clipboard; run this test alone";
    // A marker whose presence or absence afterwards tells whether a save replaced the clipboard's
    // contents.
    QGuiApplication::clipboard()->setText("held before");
  }

  QClipboard& Clipboard() { return *QGuiApplication::clipboard(); }

  testing_support::TempDir dir;
};

// Raises what `load` raises and returns its message ("" when nothing).
template <class F>
std::string Failure(F load) {
  try {
    // Only Exception and types derived from it are caught; any other throw leaves the helper and
    // fails the test.
    load();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "";
}

TEST_F(GifClipboard, AnAnimationGoesThereAndComesBackAsItWas) {
  REQUIRE_TOOL("convert");
  REQUIRE_TOOL("gifsicle");
  REQUIRE_TOOL("gifdiff");
  for (int i = 0; i < 2; ++i) {
    auto made = RunTool({"convert", "-size", "24x16", "gradient:#ff0000-#0000" + std::string(i ? "ff" : "80"),
                         "-colors", i ? "16" : "7", dir.File("g" + std::to_string(i) + ".gif")});
    ASSERT_EQ(made.exit_code, 0) << made.output;
  }
  // gifsicle options apply to every input named after them: loop count 2, navy transparent and
  // delay 20 on both frames, background disposal on the second only.
  auto made = RunTool({"gifsicle", "--loopcount=2", "--transparent=#000080", "--delay=20", dir.File("g0.gif"),
                       "--disposal=background", dir.File("g1.gif"), "-o", dir.File("anim.gif")});
  ASSERT_EQ(made.exit_code, 0) << made.output;
  TGIFImage original;
  original.LoadFromFile(dir.File("anim.gif"));

  TClipboardFormat format = 0;
  std::unique_ptr<TBitmap> data;
  // One save yields the first frame as a bitmap under CF_BITMAP and also puts the GIF stream on
  // the clipboard, checked below.
  original.SaveToClipboardFormat(format, data);
  EXPECT_EQ(format, CF_BITMAP);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->Width(), 24);

  // The bytes under the format's MIME type are the animation, as gifdiff sees it.
  const QMimeData* held = Clipboard().mimeData();
  ASSERT_TRUE(held->hasFormat(kGifMime)) << held->formats().join(", ").toStdString();
  const QByteArray bytes = held->data(kGifMime);
  WriteFileBytes(dir.File("clip.gif"), std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
  auto diff = RunTool({"gifdiff", dir.File("anim.gif"), dir.File("clip.gif")});
  EXPECT_EQ(diff.exit_code, 0) << diff.output;
  EXPECT_FALSE(Clipboard().text() == "held before");

  // Other programs paste the first frame.
  const QImage pasted = Clipboard().image();
  ASSERT_EQ(pasted.width(), 24);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x) {
      const TColor c = data->Pixel(x, y);
      // Each pixel of Qt's pasted image must equal the saved bitmap's, split from TColor into red,
      // green and blue; qRgb adds full alpha.
      ASSERT_EQ(pasted.pixel(x, y), qRgb(GetRValue(c), GetGValue(c), GetBValue(c))) << x << "," << y;
    }

  TPicture picture;
  // Loading the GIF format through TPicture must give a TGIFImage with the same frame count and
  // transparency, which gifdiff then compares with the source animation.
  picture.LoadFromClipboardFormat(GIFClipboardFormat());
  auto* copy = dynamic_cast<TGIFImage*>(picture.Graphic());
  ASSERT_TRUE(copy);
  ASSERT_EQ(copy->Images().ItemCount(), original.Images().ItemCount());
  EXPECT_TRUE(copy->HasTransparentFrame());
  copy->SaveToFile(dir.File("copy.gif"));
  diff = RunTool({"gifdiff", dir.File("anim.gif"), dir.File("copy.gif")});
  EXPECT_EQ(diff.exit_code, 0) << diff.output;
}

TEST_F(GifClipboard, APicturePastedByAnotherProgramBecomesTheFrame) {
  QImage image(5, 3, QImage::Format_RGB32);
  image.fill(qRgb(0, 0, 255));
  image.setPixel(2, 1, qRgb(255, 0, 0));
  Clipboard().setImage(image);
  TGIFImage gif;
  gif.LoadFromClipboardFormat(CF_BITMAP);
  ASSERT_EQ(gif.Images().ItemCount(), 1);
  TBitmap* first = gif.FirstFrameBitmap();
  ASSERT_TRUE(first);
  ASSERT_EQ(first->Width(), 5);
  EXPECT_EQ(first->Pixel(2, 1), clRed);
  EXPECT_EQ(first->Pixel(0, 0), clBlue);
  EXPECT_EQ(first->Pixel(4, 2), clBlue);
}

TEST_F(GifClipboard, FormatsItCannotTakeAreRefused) {
  const TClipboardFormat text = RegisterClipboardFormat("Rich Text Format");
  TGIFImage gif;
  TPicture picture;
  // A registered format with no reader and format 1 must both be refused by TGIFImage and TPicture
  // with the same fixed message.
  for (TClipboardFormat format : {text, TClipboardFormat{1}}) {
    SCOPED_TRACE(format);
    EXPECT_EQ(Failure([&] { gif.LoadFromClipboardFormat(format); }), "Format der Zwischenablage wird nicht unterstützt");
    EXPECT_EQ(Failure([&] { picture.LoadFromClipboardFormat(format); }),
              "Format der Zwischenablage wird nicht unterstützt");
  }
  // Known formats that the clipboard does not hold.
  EXPECT_EQ(Failure([&] { gif.LoadFromClipboardFormat(GIFClipboardFormat()); }), "The clipboard holds no GIF Image");
  // SetUp left only text on the clipboard, so neither the GIF stream nor a picture can be found.
  EXPECT_EQ(Failure([&] { gif.LoadFromClipboardFormat(CF_BITMAP); }), "The clipboard holds no picture");
  EXPECT_EQ(picture.Graphic(), nullptr);
}

TEST_F(GifClipboard, AnEmptyPicturePutsNothingThere) {
  TGIFImage empty;
  TClipboardFormat format = 0;
  std::unique_ptr<TBitmap> data;
  empty.SaveToClipboardFormat(format, data);
  // An empty image sets no format and no bitmap; the marker text and the missing GIF type show the
  // clipboard was left as it was.
  EXPECT_EQ(format, 0u);
  EXPECT_FALSE(data);
  EXPECT_EQ(Clipboard().text().toStdString(), "held before");
  EXPECT_FALSE(Clipboard().mimeData()->hasFormat(kGifMime));
}

}  // namespace
