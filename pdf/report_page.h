#pragma once

#include <functional>

#include "pdf/pdf_doc.h"
#include "pdf/report_control.h"
#include "platform/graphics/colors.h"

class TPRCanvas;
class TPRPage;

using TPRPrintPageEvent = std::function<void(TPRPage& sender, TPRCanvas& canvas)>;

// One page of a report: its size is the PDF page's size in points, and its
// margins act only on where aligned panels go.
class TPRPage : public TReportControl {
 public:
  TPRPage();
  const char* ClassName() const override { return "TPRPage"; }

  TColor Color() const { return color_; }
  void SetColor(TColor value) { color_ = value; }
  int MarginTop() const { return margin_top_; }
  int MarginLeft() const { return margin_left_; }
  int MarginRight() const { return margin_right_; }
  int MarginBottom() const { return margin_bottom_; }
  // Negative values and values not below half the width are ignored.
  void SetMarginTop(int value) { SetMargin(margin_top_, value); }
  void SetMarginLeft(int value) { SetMargin(margin_left_, value); }
  void SetMarginRight(int value) { SetMargin(margin_right_, value); }
  void SetMarginBottom(int value) { SetMargin(margin_bottom_, value); }

  // A document that only measures text, for the items' text widths.
  TPdfDoc& MeasuringDoc() { return measuring_doc_; }

  // Sizes the canvas's current PDF page after this page, then prints the
  // page event and the panels.
  void Print(TPRCanvas& canvas);

  TPRPrintPageEvent OnPrintPage;

 protected:
  void AdjustClientRect(TRect& rect) const override;

 private:
  void SetMargin(int& margin, int value);

  TColor color_ = clWhite;
  int margin_top_ = 32;
  int margin_left_ = 32;
  int margin_right_ = 32;
  int margin_bottom_ = 32;
  TPdfDoc measuring_doc_;
};
