/*
 * Paints a windowless button: the bitmap centred with its transparent colour keyed out, a caption
 * below it, and a 3-D frame chosen by border style and pressed state. The mouse handlers keep
 * mouse_in_ and down_, which Paint and DrawFrame read. Paint records bitmap_rect_, so
 * IsOverBitmap, the BSnone hit test, is only meaningful after a paint.
 */
#include "gallery/controls/transparent_button.h"

#include "platform/graphics/canvas.h"

namespace {

// The first `count` characters of a UTF-8 text.
std::string FirstCharacters(const std::string& text, int count) {
  // Counts code points, not bytes: after each lead byte, continuation bytes (10xxxxxx) are
  // skipped. For example, "é" is two bytes but counts as one character.
  size_t end = 0;
  for (int n = 0; end < text.size() && n < count; ++n) {
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  }
  return text.substr(0, end);
}

// Tabs become blanks up to the next stop of eight characters.
std::string ExpandTabs(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != '\t') {
      out += c;
      continue;
    }
    // Stops are measured on the output so far. A tab at column 3 adds 5 blanks; at column 8 the
    // do-while still adds a full 8.
    do out += ' ';
    while (out.size() % 8 != 0);
  }
  return out;
}

// A one-pixel 3-D frame just inside the rectangle.
void Frame3D(TCanvas& canvas, const TRect& r, TColor top_left, TColor bottom_right) {
  canvas.Pen().SetColor(ColorToRGB(top_left));
  // Draws the left and top edges in the light colour, then the right and bottom edges in the dark
  // colour.
  canvas.MoveTo(r.Left, r.Bottom - 1);
  canvas.LineTo(r.Left, r.Top);
  canvas.LineTo(r.Right - 1, r.Top);
  canvas.Pen().SetColor(ColorToRGB(bottom_right));
  canvas.LineTo(r.Right - 1, r.Bottom - 1);
  canvas.LineTo(r.Left - 1, r.Bottom - 1);
}

}  // namespace

TMTranBtn::TMTranBtn(TComponent* owner) : TGraphicControl(owner), bitmap_(std::make_unique<TBitmap>()) {
  SetBounds(Left(), Top(), 30, 30);
  TFont font = Font();
  font.SetName("Arial");
  font.SetSize(9);
  font.SetColor(clWindowText);
  SetFont(font);
}

TMTranBtn::~TMTranBtn() = default;

void TMTranBtn::SetBitMap(const TBitmap& value) {
  bitmap_->Assign(value);
  Invalidate();
}

void TMTranBtn::SetBorder(BStyle value) {
  if (value == border_) return;
  border_ = value;
  Invalidate();
}

void TMTranBtn::DrawTransparentBitmap(TCanvas& target, const TBitmap& bitmap, int16_t x, int16_t y,
                                      TColor transparent) {
  StretchBitmap(target.Bitmap(), Bounds(x, y, bitmap.Width(), bitmap.Height()), bitmap,
                Rect(0, 0, bitmap.Width(), bitmap.Height()), {.transparent = true, .key = transparent});
}

void TMTranBtn::Paint() {
  TRect r = Rect(0, 0, Width(), Height());
  TCanvas& canvas = Canvas();
  TFont font = Font();
  font.SetColor(ColorToRGB(font.Color()));
  canvas.Font() = font;
  const int th = canvas.TextHeight("W");
  const std::string caption = Caption();
  if (!bitmap_->Empty()) {
    const int x = (Width() - bitmap_->Width()) / 2;
    // With a caption, the bitmap and one text line are centred as a block; for example, height 30,
    // bitmap 16 and text 14 give y = 0.
    const int y = caption.empty() ? (Height() - bitmap_->Height()) / 2 : (Height() - bitmap_->Height() - th) / 2;
    bitmap_rect_ = Rect(x, y, x + bitmap_->Width(), y + bitmap_->Height());
    // While pressed, the picture moves one pixel right and down.
    DrawTransparentBitmap(canvas, *bitmap_, static_cast<int16_t>(down_ ? x + 1 : x),
                          static_cast<int16_t>(down_ ? y + 1 : y), bitmap_->TransparentColor());
  }
  if (!caption.empty()) {
    canvas.Brush().SetStyle(bsClear);
    // The caption sits just below the bitmap, or is vertically centred when there is no bitmap.
    r.Top = bitmap_->Empty() ? (r.Top + r.Bottom - th) / 2 : bitmap_rect_.Bottom;
    r.Bottom = r.Top + th;
    if (down_) {
      r.Top += 1;
      // Left = 2 also narrows r by 2, so the centred text moves one pixel right: 2 + (W − 2 −
      // tw)/2 = (W − tw)/2 + 1.
      r.Left = 2;
    }
    const std::string text = ExpandTabs(FirstCharacters(caption, kMaxCaption));
    canvas.TextOut(r.Left + (r.Width() - canvas.TextWidth(text)) / 2, r.Top, text);
  }
  DrawFrame();
}

void TMTranBtn::DrawFrame() {
  const TRect r = Rect(0, 0, Width(), Height());
  // BsIe is raised only while the mouse is in; BSnone is never raised and gets a frame only while
  // pressed.
  const bool raised = border_ == BsNormal || (border_ == BsIe && mouse_in_);
  if (down_ && border_ != BSnone)
    Frame3D(Canvas(), r, clBtnShadow, clBtnHighlight);
  else if (raised)
    Frame3D(Canvas(), r, clBtnHighlight, clBtnShadow);
}

bool TMTranBtn::IsOverBitmap(int x, int y) const {
  const TRect& r = bitmap_rect_;
  if (x < r.Left || x >= r.Right || y < r.Top || y >= r.Bottom) return false;
  TBitmap& bitmap = *bitmap_;
  return bitmap.Canvas().Pixels(x - r.Left, y - r.Top) != bitmap.TransparentColor();
}

void TMTranBtn::MouseMove(TShiftState, int X, int Y) {
  // With BSnone the pointer counts as in only over an opaque pixel of the last painted bitmap.
  mouse_in_ = border_ == BsNormal || border_ == BsIe || IsOverBitmap(X, Y);
}

void TMTranBtn::MouseDown(TMouseButton Button, TShiftState, int, int) {
  if (Button != mbLeft) return;
  // A left press counts as a press for framed styles anywhere, and for BSnone only when mouse_in_
  // is set.
  down_ = border_ == BsNormal || border_ == BsIe || mouse_in_;
  if (down_) Invalidate();
}

void TMTranBtn::MouseUp(TMouseButton Button, TShiftState, int, int) {
  if (Button != mbLeft) return;
  // Repaints only when the press has been cleared.
  if (border_ == BsNormal || border_ == BsIe || mouse_in_) down_ = false;
  if (!down_) Invalidate();
}

void TMTranBtn::MouseEnter() {
  mouse_in_ = true;
  if (border_ == BsIe) Invalidate();  // the raised frame
}

void TMTranBtn::MouseLeave() {
  mouse_in_ = false;
  if (border_ == BsIe) Invalidate();
}
