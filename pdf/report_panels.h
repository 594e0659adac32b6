#pragma once

#include <functional>
#include <memory>

#include "pdf/report_control.h"
#include "platform/graphics/colors.h"

class TPRCanvas;
class TPRPanel;

using TPRPrintPanelEvent = std::function<void(TPRPanel& sender, TPRCanvas& canvas, const TRect& rect)>;
using TPRPrintChildPanelEvent =
    std::function<void(TPRPanel& sender, TPRCanvas& canvas, int col, int row, const TRect& rect)>;

enum TPrintDirection { pdHorz, pdVert };

// A group of printable items and panels.
class TPRPanel : public TReportControl {
 public:
  TPRPanel() : TReportControl(true, 185, 100) {}
  const char* ClassName() const override { return "TPRPanel"; }

  TColor Color() const { return color_; }
  void SetColor(TColor value) { color_ = value; }

  // Prints the children at their bounds moved by the rectangle's corner
  // (page pixels): panels always, items only when printable.
  virtual void Print(TPRCanvas& canvas, const TRect& rect);

 private:
  TColor color_ = clWhite;
};

// The inner panel of a grid.
class TPRChildPanel : public TPRPanel {
 public:
  const char* ClassName() const override { return "TPRChildPanel"; }
};

// A panel that sits on a page or in another panel.
class TPRLayoutPanel : public TPRPanel {
 public:
  const char* ClassName() const override { return "TPRLayoutPanel"; }
  // None, a report panel or a page; a grid stands for its child panel.
  void SetParent(TReportControl* parent) override;
  void Print(TPRCanvas& canvas, const TRect& rect) override;

  TPRPrintPanelEvent BeforePrint;
  TPRPrintPanelEvent AfterPrint;
};

// Prints its one child panel once in every cell of a grid.
class TPRGridPanel : public TPRPanel {
 public:
  TPRGridPanel();
  ~TPRGridPanel() override;
  const char* ClassName() const override { return "TPRGridPanel"; }
  // None, a report panel or a page.
  void SetParent(TReportControl* parent) override;

  int ColCount() const { return col_count_; }
  int RowCount() const { return row_count_; }
  // Raise "invalid colcount"/"invalid rowcount" for values <= 0 or cells
  // narrower (lower) than 10 pixels.
  void SetColCount(int value);
  void SetRowCount(int value);
  TPrintDirection PrintDirection() const { return print_direction_; }
  void SetPrintDirection(TPrintDirection value) { print_direction_ = value; }
  TPRChildPanel& ChildPanel() { return *child_panel_; }

  void Print(TPRCanvas& canvas, const TRect& rect) override;

  TPRPrintPanelEvent BeforePrint;
  TPRPrintPanelEvent AfterPrint;
  TPRPrintChildPanelEvent BeforePrintChild;
  TPRPrintChildPanelEvent AfterPrintChild;

 protected:
  // Aligned children share the first cell.
  void AdjustClientRect(TRect& rect) const override;

 private:
  void PrintCell(TPRCanvas& canvas, const TRect& rect, int col, int row);

  std::unique_ptr<TPRChildPanel> child_panel_;
  int col_count_ = 1;
  int row_count_ = 1;
  TPrintDirection print_direction_ = pdHorz;
};

// A grid parent stands for its child panel.
TReportControl* PanelForChildren(TReportControl* parent);
