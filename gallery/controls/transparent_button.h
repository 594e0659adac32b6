#pragma once

#include <cstdint>
#include <memory>

#include "platform/forms/graphic_control.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/rect.h"

// Frame styles: none, always (raised, sunken while pressed), or only while
// the mouse is over the button (raised) or it is pressed (sunken).
enum BStyle : uint8_t { BSnone = 0, BsNormal = 1, BsIe = 2 };

// A picture button without a window of its own: a bitmap with one
// transparent colour, centred above a one-line caption, on whatever lies
// beneath it.
class TMTranBtn : public TGraphicControl {
 public:
  explicit TMTranBtn(TComponent* owner = nullptr);
  ~TMTranBtn() override;

  const TBitmap& BitMap() const { return *bitmap_; }
  // Copies the bitmap and repaints.
  void SetBitMap(const TBitmap& value);
  BStyle Border() const { return border_; }
  void SetBorder(BStyle value);

  // Copies the bitmap to (x, y) of the canvas, leaving the pixels of the
  // transparent colour untouched.
  void DrawTransparentBitmap(TCanvas& target, const TBitmap& bitmap, int16_t x, int16_t y, TColor transparent);
  // The hit test of BSnone: over a pixel of the bitmap that is not transparent.
  bool IsOverBitmap(int x, int y) const;

  bool MouseIn() const { return mouse_in_; }
  bool Down() const { return down_; }
  // Where the last paint placed the bitmap.
  const TRect& BitmapRect() const { return bitmap_rect_; }
  // Captions are drawn up to this many characters.
  static constexpr int kMaxCaption = 40;

 protected:
  void Paint() override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseEnter() override;
  void MouseLeave() override;

 private:
  void DrawFrame();

  std::unique_ptr<TBitmap> bitmap_;
  bool mouse_in_ = false;
  bool down_ = false;
  BStyle border_ = BsNormal;
  TRect bitmap_rect_;
};
