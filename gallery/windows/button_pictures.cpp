/*
 * Draws the face of a picture button: rows shaded from lighter to darker in the face colour, a
 * darker one-pixel frame, and the bold caption, shrunk to fit and centred, dark on light faces and
 * white on the others.
 */
#include "gallery/windows/button_pictures.h"

#include <algorithm>

#include "platform/graphics/bitmap.h"

namespace {

// A positive percent moves each channel that share of the way toward 255, a negative one toward 0:
// 100 at +25 gives 100+155*25/100=138; at -40 it gives 100-40=60.
TColor Shade(TColor color, int percent) {
  const auto part = [percent](int value) {
    return static_cast<uint8_t>(std::clamp(value + (percent > 0 ? (255 - value) : value) * percent / 100, 0, 255));
  };
  return RGB(part(GetRValue(color)), part(GetGValue(color)), part(GetBValue(color)));
}

// A channel sum above 480, an average over 160, counts as light.
bool IsLight(TColor color) { return GetRValue(color) + GetGValue(color) + GetBValue(color) > 3 * 160; }

}  // namespace

void DrawButtonPicture(TPicture& picture, const std::string& caption, int width, int height, TColor face) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(width, height);
  TCanvas& canvas = bitmap.Canvas();
  // Lighter at the top, darker at the bottom.
  for (int y = 0; y < height; ++y) {
    // The percent runs from +25 on the top row to -25 on the bottom row; the max keeps a one-row
    // bitmap from dividing by zero.
    canvas.Brush().SetColor(Shade(face, 25 - 50 * y / std::max(height - 1, 1)));
    canvas.FillRect(Rect(0, y, width, y + 1));
  }
  canvas.Pen().SetColor(Shade(face, -40));
  canvas.MoveTo(0, 0);
  canvas.LineTo(width - 1, 0);
  canvas.LineTo(width - 1, height - 1);
  canvas.LineTo(0, height - 1);
  canvas.LineTo(0, 0);
  canvas.Font().SetSize(9);
  canvas.Font().SetStyle(fsBold);
  // Longer captions (the German ones) get a smaller font rather than losing their ends.
  while (canvas.Font().Size() > 6 && canvas.TextWidth(caption) > width - 6)
    canvas.Font().SetSize(canvas.Font().Size() - 1);
  canvas.Font().SetColor(IsLight(face) ? RGB(40, 40, 40) : clWhite);
  canvas.Brush().SetStyle(bsClear);
  canvas.TextOut((width - canvas.TextWidth(caption)) / 2, (height - canvas.TextHeight(caption)) / 2, caption);
  picture.SetGraphic(&bitmap);
}
