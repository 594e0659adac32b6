#pragma once

#include <string>

#include "platform/graphics/colors.h"
#include "platform/graphics/drawing_tools.h"
#include "platform/graphics/rect.h"

class TBitmap;
class TGraphic;

// The drawing surface of a bitmap. Rectangles exclude their right and
// bottom edges; drawing outside the bitmap is clipped. Text needs the
// application object (QGuiApplication) to exist.
class TCanvas {
 public:
  explicit TCanvas(TBitmap& bitmap) : bitmap_(bitmap) {}
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TBitmap& Bitmap() { return bitmap_; }
  TBrush& Brush() { return brush_; }
  TPen& Pen() { return pen_; }
  TFont& Font() { return font_; }

  // clNone outside the bitmap; writes outside it are ignored.
  TColor Pixels(int x, int y) const;
  void SetPixels(int x, int y, TColor color);

  // Fills with the brush (nothing with a clear brush).
  void FillRect(const TRect& rect);
  TPoint PenPos() const { return pen_pos_; }
  void MoveTo(int x, int y) { pen_pos_ = {x, y}; }
  // A line with the pen from the pen position up to, not including, (x, y).
  void LineTo(int x, int y);

  // Text with its top-left corner at (x, y); with a solid brush the text's
  // cell is filled with the brush colour first. Moves the pen position to
  // the end of the text.
  void TextOut(int x, int y, const std::string& text);
  int TextWidth(const std::string& text);
  int TextHeight(const std::string& text);

  void Draw(int x, int y, TGraphic& graphic);
  void StretchDraw(const TRect& rect, TGraphic& graphic);
  // Copies `source_rect` of another canvas into `dest`, stretched by nearest
  // neighbour.
  void CopyRect(const TRect& dest, TCanvas& source, const TRect& source_rect);
  // Stretches `source` into `dest`, keeping the canvas's pixels wherever the
  // mask (a bitmap of the source's size) is white: a set bit of a
  // monochrome mask marks a transparent pixel.
  void MaskedStretchDraw(const TRect& dest, const TBitmap& source, const TBitmap& mask);

 private:
  TBitmap& bitmap_;
  TBrush brush_;
  TPen pen_;
  TFont font_;
  TPoint pen_pos_;
};

// Which source pixels a stretched copy leaves out: those of the key colour
// when `transparent`, and those under white pixels of `mask`.
struct StretchMasking {
  bool transparent = false;
  TColor key = clNone;
  const TBitmap* mask = nullptr;
};

// Copies `source_rect` of `source` into `dest` of `target`, stretched by
// nearest neighbour: each target pixel takes the source pixel under its centre.
void StretchBitmap(TBitmap& target, const TRect& dest, const TBitmap& source,
                   const TRect& source_rect, const StretchMasking& masking = {});
