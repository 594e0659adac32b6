// Formats registered by name and the picture a program pastes, through
// Qt's clipboard (in-process under the offscreen platform).
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/clipboard.h"
#include "platform/graphics/picture.h"
#include "tests/platform/graphics/gui_app.h"

namespace {

TEST(Clipboard, RegisteredFormatsTravelUnderTheirMimeType) {
  EnsureGuiApplication();
  const TClipboardFormat format = RegisterClipboardFormat("Test Data");
  EXPECT_GE(format, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormat("TEST data"), format);
  EXPECT_NE(RegisterClipboardFormat("Other Data"), format);
  EXPECT_EQ(ClipboardMimeType(format), "application/x-qt-windows-mime;value=\"Test Data\"");
  EXPECT_EQ(ClipboardMimeType(format + 1000), "");
  EXPECT_FALSE(SetClipboardData(format + 1000, "x"));

  TBitmap picture;
  picture.SetPixelFormat(pf8bit);
  picture.SetSize(3, 2);
  picture.SetPixel(1, 1, clRed);
  ASSERT_TRUE(SetClipboardData(format, std::string("a\0b", 3), &picture));
  const QMimeData* held = QGuiApplication::clipboard()->mimeData();
  EXPECT_EQ(held->data("application/x-qt-windows-mime;value=\"Test Data\""), QByteArray("a\0b", 3));
  EXPECT_EQ(ClipboardData(format), std::string("a\0b", 3));
  EXPECT_EQ(ClipboardData(RegisterClipboardFormat("Other Data")), std::nullopt);

  // The picture comes back as a bitmap, the way a picture holder takes it.
  TPicture pasted;
  pasted.LoadFromClipboardFormat(CF_BITMAP);
  auto* bitmap = dynamic_cast<TBitmap*>(pasted.Graphic());
  ASSERT_TRUE(bitmap);
  ASSERT_EQ(bitmap->Width(), 3);
  EXPECT_EQ(bitmap->Pixel(1, 1), clRed);
  EXPECT_EQ(bitmap->Pixel(0, 0), clWhite);
}

}  // namespace
