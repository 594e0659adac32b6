#pragma once

#include <memory>

#include "platform/forms/control.h"
#include "platform/graphics/bitmap.h"

// The plain colour a system colour stands for now; plain colours pass unchanged.
TColor ColorToRGB(TColor color);

// A control without a window of its own: it paints onto its parent's
// surface, so what lies beneath shows wherever it does not paint. Paint
// draws on Canvas(), which starts as a copy of that surface.
class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* owner = nullptr);
  ~TGraphicControl() override;

  // Valid while Paint runs.
  TCanvas& Canvas() { return surface_.Canvas(); }
  // Paints again, soon.
  void Invalidate();
  // The control as it would appear now, for looking at it outside a window.
  void PaintTo(TBitmap& target);

 protected:
  virtual void Paint() {}
  // The control's own share of the mouse, after OnMouseDown, OnMouseUp
  // (and the click) and OnMouseMove have run.
  virtual void MouseDown(TMouseButton, TShiftState, int, int) {}
  virtual void MouseUp(TMouseButton, TShiftState, int, int) {}
  virtual void MouseMove(TShiftState, int, int) {}
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}

 private:
  friend class GraphicControlWidget;
  TBitmap surface_;
};
