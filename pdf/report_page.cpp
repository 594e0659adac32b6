/*
 * A page sizes the PDF page, runs its print event and prints its panel children; its margins only
 * shrink the area that aligned panels share.
 */
#include "pdf/report_page.h"

#include "pdf/report_canvas.h"
#include "pdf/report_panels.h"

// Measuring is started here so items can measure text before anything prints.
TPRPage::TPRPage() : TReportControl(true, 596, 842) { measuring_doc_.StartMeasuring(); }

void TPRPage::SetMargin(int& margin, int value) {
  // Each margin must stay below half the width: 297 is the largest allowed when the width is 596.
  if (value == margin || value < 0 || value >= Width() / 2) return;
  margin = value;
  Realign();
}

void TPRPage::AdjustClientRect(TRect& rect) const {
  rect.Left += margin_left_;
  rect.Top += margin_top_;
  rect.Right -= margin_right_;
  rect.Bottom -= margin_bottom_;
}

void TPRPage::Print(TPRCanvas& canvas) {
  canvas.PdfCanvas()->SetPageHeight(Height());
  canvas.PdfCanvas()->SetPageWidth(Width());
  if (OnPrintPage) OnPrintPage(*this, canvas);
  // Only panel children print, each at its own bounds, which are already in page pixels.
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* panel = dynamic_cast<TPRPanel*>(Controls(i))) panel->Print(canvas, panel->BoundsRect());
}
