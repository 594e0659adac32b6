/*
 * Tests drawing on a bitmap's canvas: rectangle fills, lines, drawing and stretching bitmaps with
 * a transparent colour or a mask, copying rectangles, and text. Each test builds bitmaps through
 * Make, draws through the canvas, then reads pixels back through the canvas or the bitmap. The
 * text tests go through a fixture that makes sure a GUI application exists before any text is
 * measured or drawn.
 */
#include "platform/graphics/canvas.h"

#include <gtest/gtest.h>

#include "platform/graphics/bitmap.h"
#include "tests/platform/graphics/gui_app.h"

namespace {

// A bitmap of the given format filled with one colour.
void Make(TBitmap& b, int w, int h, TColor fill, TPixelFormat format = pf24bit) {
  b.SetPixelFormat(format);
  b.SetSize(w, h);
  b.Canvas().Brush().SetColor(fill);
  // Rect(0, 0, w, h) covers every pixel because FillRect leaves out the right column and the
  // bottom row.
  b.Canvas().FillRect(Rect(0, 0, w, h));
}

TEST(Canvas, FillRectExcludesRightAndBottomAndClips) {
  // The 8-bit and 4-bit formats go through a palette, so red and white must come back exactly from
  // palette entries too.
  for (TPixelFormat f : {pf24bit, pf32bit, pf8bit, pf4bit}) {
    TBitmap b;
    Make(b, 6, 6, clWhite, f);
    b.Canvas().Brush().SetColor(clRed);
    b.Canvas().FillRect(Rect(2, 2, 4, 4));
    // Only row 5 from x 0 to 5 lies inside the bitmap; the parts outside are clipped without
    // failing.
    b.Canvas().FillRect(Rect(-3, 5, 100, 100));
    EXPECT_EQ(b.Canvas().Pixels(2, 2), clRed);
    EXPECT_EQ(b.Canvas().Pixels(3, 3), clRed);
    EXPECT_EQ(b.Canvas().Pixels(4, 3), clWhite);
    EXPECT_EQ(b.Canvas().Pixels(3, 4), clWhite);
    EXPECT_EQ(b.Canvas().Pixels(0, 5), clRed);
    b.Canvas().Brush().SetStyle(bsClear);
    b.Canvas().FillRect(Rect(0, 0, 6, 6));
    EXPECT_EQ(b.Canvas().Pixels(0, 0), clWhite);
  }
}

TEST(Canvas, LineToStopsBeforeItsEnd) {
  TBitmap b;
  Make(b, 5, 5, clWhite);
  b.Canvas().MoveTo(0, 0);
  // The default pen is black. The pixels (0,0) to (3,3) are drawn, and the end point (4,4) is not,
  // though the pen still moves there.
  b.Canvas().LineTo(4, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(b.Canvas().Pixels(i, i), clBlack);
  EXPECT_EQ(b.Canvas().Pixels(4, 4), clWhite);
  EXPECT_EQ(b.Canvas().PenPos(), Point(4, 4));
}

TEST(Canvas, StretchDrawSamplesNearestAndDrawSkipsTheTransparentColour) {
  TBitmap source;
  Make(source, 2, 2, clRed);
  source.SetPixel(1, 0, clBlue);
  source.SetPixel(0, 1, clLime);
  TBitmap target;
  Make(target, 8, 8, clWhite);
  // The 2 x 2 source over a 4 x 4 rectangle makes each source pixel a 2 x 2 block: blue (1,0)
  // covers x 2-3 and y 0-1, lime (0,1) covers x 0-1 and y 2-3.
  target.Canvas().StretchDraw(Rect(0, 0, 4, 4), source);
  EXPECT_EQ(target.Pixel(0, 0), clRed);
  EXPECT_EQ(target.Pixel(1, 1), clRed);
  EXPECT_EQ(target.Pixel(2, 0), clBlue);
  EXPECT_EQ(target.Pixel(3, 1), clBlue);
  EXPECT_EQ(target.Pixel(1, 3), clLime);
  EXPECT_EQ(target.Pixel(4, 4), clWhite);

  source.SetTransparent(true);  // transparent colour: bottom-left, lime
  target.Canvas().Draw(6, 6, source);
  EXPECT_EQ(target.Pixel(6, 6), clRed);
  EXPECT_EQ(target.Pixel(7, 6), clBlue);
  // Source (0,1) is lime, the transparent colour, so the white target shows through.
  EXPECT_EQ(target.Pixel(6, 7), clWhite);
  target.Canvas().Draw(7, 7, source);  // clipped at the edge
  EXPECT_EQ(target.Pixel(7, 7), clRed);
}

TEST(Canvas, MaskedStretchDrawKeepsTheCanvasUnderWhiteMaskPixels) {
  TBitmap source;
  Make(source, 2, 2, clRed);
  TBitmap mask;
  Make(mask, 2, 2, clBlack, pf1bit);
  mask.SetPixel(1, 0, clWhite);
  TBitmap target;
  Make(target, 6, 6, clBlue);
  // Each mask pixel covers 2 x 2 target pixels; the white mask pixel (1,0) falls on x 3-4, y 1-2,
  // which stays blue.
  target.Canvas().MaskedStretchDraw(Rect(1, 1, 5, 5), source, mask);
  EXPECT_EQ(target.Pixel(1, 1), clRed);
  EXPECT_EQ(target.Pixel(2, 4), clRed);
  EXPECT_EQ(target.Pixel(4, 4), clRed);
  EXPECT_EQ(target.Pixel(3, 1), clBlue);  // masked cell
  EXPECT_EQ(target.Pixel(4, 2), clBlue);
  EXPECT_EQ(target.Pixel(0, 0), clBlue);
  EXPECT_EQ(target.Pixel(5, 5), clBlue);
}

TEST(Canvas, CopyRectShrinksAndCopiesWithinOneBitmap) {
  TBitmap b;
  Make(b, 8, 4, clWhite);
  for (int x = 0; x < 4; ++x) b.SetPixel(x, 0, RGB(x * 10, 0, 0));
  b.Canvas().CopyRect(Rect(4, 0, 6, 1), b.Canvas(), Rect(0, 0, 4, 1));  // half width
  EXPECT_EQ(b.Pixel(4, 0), RGB(10, 0, 0));  // target pixel centres sample 1 and 3
  EXPECT_EQ(b.Pixel(5, 0), RGB(30, 0, 0));
  // If the copy wrote left to right in place, target 4 would read source 3 after it had been
  // overwritten with 0. Getting 30 there shows the overlapping source is read as it was before the
  // copy.
  b.Canvas().CopyRect(Rect(1, 0, 5, 1), b.Canvas(), Rect(0, 0, 4, 1));  // overlapping
  EXPECT_EQ(b.Pixel(1, 0), RGB(0, 0, 0));
  EXPECT_EQ(b.Pixel(4, 0), RGB(30, 0, 0));
}

class CanvasText : public ::testing::Test {
 protected:
  // Text measuring and drawing need an application object, so each text test makes sure one
  // exists.
  void SetUp() override { EnsureGuiApplication(); }
};

TEST_F(CanvasText, TextOutFillsItsCellAndWritesInsideIt) {
  for (TPixelFormat f : {pf24bit, pf32bit, pf8bit}) {
    TBitmap b;
    Make(b, 200, 40, clBlue, f);
    TCanvas& c = b.Canvas();
    c.Brush().SetColor(clBlack);
    c.Font().SetColor(clWhite);
    // The spaces give the cell background on both sides of the glyphs, which the black count
    // relies on.
    const int w = c.TextWidth(" Copyright "), h = c.TextHeight("W");
    // These guards keep the pixel loops from passing trivially over an empty cell.
    ASSERT_GT(w, 20);
    ASSERT_GT(h, 5);
    c.TextOut(1, 1, " Copyright ");
    EXPECT_EQ(c.PenPos(), Point(1 + w, 1));
    int white = 0, black = 0;
    for (int y = 1; y < 1 + h; ++y)
      for (int x = 1; x < 1 + w; ++x) {
        const TColor p = c.Pixels(x, y);
        white += p == clWhite;
        black += p == clBlack;
        EXPECT_NE(p, clBlue) << x << "," << y;
      }
    EXPECT_GT(white, 20);
    // More than half of the cell's w * h pixels must be background black from the brush, not glyph
    // white.
    EXPECT_GT(black, w * h / 2);
    EXPECT_EQ(c.Pixels(0, 0), clBlue);
    EXPECT_EQ(c.Pixels(1 + w, 1), clBlue);
    EXPECT_EQ(c.Pixels(1, 1 + h), clBlue);
  }
}

TEST_F(CanvasText, BiggerFontsAreWiderAndAClearBrushKeepsTheBackground) {
  TBitmap b;
  Make(b, 100, 40, clBlue);
  TCanvas& c = b.Canvas();
  const int small = c.TextWidth("Hello");
  c.Font().SetSize(16);
  c.Font().SetStyle(fsBold);
  EXPECT_GT(c.TextWidth("Hello"), small * 3 / 2);
  c.Brush().SetStyle(bsClear);
  c.TextOut(0, 0, "Hello");
  int blue = 0;
  // The bounds are measured after the font change, so they cover the larger bold text's cell.
  for (int y = 0; y < c.TextHeight("H"); ++y)
    for (int x = 0; x < c.TextWidth("Hello"); ++x) blue += c.Pixels(x, y) == clBlue;
  EXPECT_GT(blue, 0);
}

}  // namespace
