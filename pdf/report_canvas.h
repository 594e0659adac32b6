#pragma once

#include <functional>
#include <string>

#include "pdf/report_control.h"
#include "platform/graphics/rect.h"

class TPdfCanvas;

// Handed down the layout while a page prints: the PDF canvas of the
// current page, and the turn from the layout's top-down pixels into PDF's
// bottom-up points (one pixel is one point).
class TPRCanvas {
 public:
  TPdfCanvas* PdfCanvas() const { return pdf_canvas_; }
  void SetPdfCanvas(TPdfCanvas* value) { pdf_canvas_ = value; }

  // One line of text at the top of a rectangle in page pixels.
  void TextInRect(const TRect& rect, const std::string& text, TAlignment alignment, bool clipping);

  // A text for the user from an item that cannot print (the report passes
  // it on); the PDF writer shows no windows itself.
  std::function<void(const std::string&)> OnMessage;
  void ReportMessage(const std::string& text) const {
    if (OnMessage) OnMessage(text);
  }

 private:
  TPdfCanvas* pdf_canvas_ = nullptr;
};
