/*
 * Panels print their children recursively, turning each child's parent-relative bounds into page
 * pixels. Layout panels wrap the printing in before and after events. A grid owns one child panel,
 * shrinks the aligned area to the first cell and prints the child once per cell, moving it by the
 * cell's offset. PanelForChildren makes a grid stand for its child panel when layout panels and
 * items are placed.
 */
#include "pdf/report_panels.h"

#include "pdf/report_item.h"
#include "pdf/report_page.h"
#include "platform/core/exceptions.h"

namespace {

// Allows none, any panel (grids included) or a page as the parent.
void CheckPanelParent(TReportControl* parent) {
  if (parent == nullptr || dynamic_cast<TPRPanel*>(parent) != nullptr || dynamic_cast<TPRPage*>(parent) != nullptr)
    return;
  throw Exception(std::string("TPRPage can not set on ") + parent->ClassName());
}

TRect Moved(const TRect& bounds, int dx, int dy) {
  return {bounds.Left + dx, bounds.Top + dy, bounds.Right + dx, bounds.Bottom + dy};
}

}  // namespace

TReportControl* PanelForChildren(TReportControl* parent) {
  if (auto* grid = dynamic_cast<TPRGridPanel*>(parent)) return &grid->ChildPanel();
  return parent;
}

void TPRPanel::Print(TPRCanvas& canvas, const TRect& rect) {
  for (int i = 0; i < ControlCount(); ++i) {
    TReportControl* child = Controls(i);
    // Child bounds are relative to the parent; adding the rectangle's corner gives page pixels, so
    // bounds (10, 5) in a panel at (32, 32) print at (42, 37).
    const TRect at = Moved(child->BoundsRect(), rect.Left, rect.Top);
    if (auto* panel = dynamic_cast<TPRPanel*>(child))
      panel->Print(canvas, at);
    else if (auto* item = dynamic_cast<TPRItem*>(child); item != nullptr && item->Printable())
      item->Print(canvas, at);
  }
}

void TPRLayoutPanel::SetParent(TReportControl* parent) {
  CheckPanelParent(parent);
  TPRPanel::SetParent(PanelForChildren(parent));
}

void TPRLayoutPanel::Print(TPRCanvas& canvas, const TRect& rect) {
  if (BeforePrint) BeforePrint(*this, canvas, rect);
  TPRPanel::Print(canvas, rect);
  if (AfterPrint) AfterPrint(*this, canvas, rect);
}

TPRGridPanel::TPRGridPanel() : child_panel_(std::make_unique<TPRChildPanel>()) {
  // The child fills the grid's client area, which AdjustClientRect cuts down to the first cell.
  child_panel_->SetAlign(alClient);
  child_panel_->SetParent(this);
}

// The child panel is freed in the body, so it leaves the grid while the grid is still whole.
TPRGridPanel::~TPRGridPanel() { child_panel_.reset(); }

void TPRGridPanel::SetParent(TReportControl* parent) {
  CheckPanelParent(parent);
  // No redirection is applied, so a grid placed in a grid becomes a child of that grid itself.
  TPRPanel::SetParent(parent);
}

void TPRGridPanel::SetColCount(int value) {
  if (value == col_count_) return;
  // A width of 185 allows up to 18 columns (185 / 18 = 10); 19 gives 9 and raises.
  if (value <= 0 || Width() / value < 10) throw Exception("invalid colcount");
  col_count_ = value;
  Realign();
}

void TPRGridPanel::SetRowCount(int value) {
  if (value == row_count_) return;
  if (value <= 0 || Height() / value < 10) throw Exception("invalid rowcount");
  row_count_ = value;
  Realign();
}

void TPRGridPanel::AdjustClientRect(TRect& rect) const {
  // With a client width of 185 and 3 columns, the first cell is 61 wide.
  if (col_count_ > 1) rect.Right = rect.Left + (rect.Right - rect.Left) / col_count_;
  if (row_count_ > 1) rect.Bottom = rect.Top + (rect.Bottom - rect.Top) / row_count_;
}

void TPRGridPanel::PrintCell(TPRCanvas& canvas, const TRect& rect, int col, int row) {
  // The offset multiplies before it divides: width 185, 3 columns, column 2 gives 370 / 3 = 123.
  const TRect cell = Moved(Bounds(rect.Left, rect.Top, child_panel_->Width(), child_panel_->Height()),
                           Width() * col / col_count_, Height() * row / row_count_);
  if (BeforePrintChild) BeforePrintChild(*this, canvas, col, row, cell);
  child_panel_->Print(canvas, cell);
  if (AfterPrintChild) AfterPrintChild(*this, canvas, col, row, cell);
}

void TPRGridPanel::Print(TPRCanvas& canvas, const TRect& rect) {
  if (BeforePrint) BeforePrint(*this, canvas, rect);
  // pdHorz prints row by row; for a 2 x 2 grid the (col, row) order is (0,0), (1,0), (0,1), (1,1).
  const bool by_rows = print_direction_ == pdHorz;
  const int outer = by_rows ? row_count_ : col_count_;
  const int inner = by_rows ? col_count_ : row_count_;
  for (int o = 0; o < outer; ++o)
    for (int i = 0; i < inner; ++i) PrintCell(canvas, rect, by_rows ? i : o, by_rows ? o : i);
  if (AfterPrint) AfterPrint(*this, canvas, rect);
}
