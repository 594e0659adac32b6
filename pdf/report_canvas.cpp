/*
 * Flips layout rectangles into PDF coordinates for the current page's canvas.
 */
#include "pdf/report_canvas.h"

#include "pdf/pdf_canvas.h"

void TPRCanvas::TextInRect(const TRect& rect, const std::string& text, TAlignment alignment, bool clipping) {
  // Example: a page height of 842 and a top of 100 give a PDF y of 742.
  const float height = pdf_canvas_->PageHeightOf();
  pdf_canvas_->TextInRect(MakeRect(static_cast<float>(rect.Left), height - static_cast<float>(rect.Top),
                                   static_cast<float>(rect.Right), height - static_cast<float>(rect.Bottom)),
                          text, alignment, clipping);
}
