#pragma once

#include "pdf/report_control.h"
#include "platform/graphics/colors.h"

class TPRCanvas;
class TPdfDoc;

// A leaf of the report layout that prints itself onto the page.
class TPRItem : public TReportControl {
 public:
  TPRItem() : TReportControl(false, 100, 30) {}
  const char* ClassName() const override { return "TPRItem"; }

  // None or a report panel; a grid stands for its child panel. Anything
  // else raises "this component must set on TPRPanel".
  void SetParent(TReportControl* parent) override;

  TColor Color() const { return color_; }
  void SetColor(TColor value) { color_ = value; }
  bool Printable() const { return printable_; }
  void SetPrintable(bool value) { printable_ = value; }

  // The measuring document of the owner page; raises when the item lies
  // on no page.
  TPdfDoc& MeasuringDoc() const;

  // Prints the item into its rectangle in page pixels; the base prints nothing.
  virtual void Print(TPRCanvas& canvas, const TRect& rect);

 private:
  TColor color_ = clWhite;
  bool printable_ = true;
};
