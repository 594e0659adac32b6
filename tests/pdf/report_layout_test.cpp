/*
 * Tests how report pages, layout panels and grid panels place their children and print them.
 * Alignment tests check the bounds that panels get inside the page margins as they are parented
 * and as the page is resized. Print tests run page.Print on a ReportCanvasHarness and watch
 * RecordingItem rectangles, page and panel events, the PDF page's MediaBox and the written content
 * stream. The rest check the setters' limits, which parents each kind of control accepts, and that
 * destroyed controls leave their parent.
 */
#include <gtest/gtest.h>

#include <utility>

#include "pdf/pdf_number.h"
#include "pdf/report_page.h"
#include "pdf/report_panels.h"
#include "tests/pdf/raised_message.h"
#include "tests/pdf/report_fixture.h"

using pdf_testing::MessageOf;
using pdf_testing::RecordingItem;
using pdf_testing::ReportCanvasHarness;

namespace {

// A control that is neither a report panel nor a report item.
class PlainControl : public TReportControl {
 public:
  // Reports a class name from outside the report family, so it belongs to neither report panels
  // nor report items.
  PlainControl() : TReportControl(false, 10, 10) {}
  const char* ClassName() const override { return "TShape"; }
};

// An aligned side keeps its own extent from the bounds: alTop keeps height 40, giving (10,
// 10)-(190, 50), and alRight keeps width 50, so its left edge is 190 - 50 = 140. alNone ignores
// the margins entirely.
TEST(ReportLayout, AlignedPanelsShareThePageInsideTheMargins) {
  // 200 x 300 page, margins 10: client area (10,10)-(190,290).
  struct Case {
    TAlign align;
    TRect expected;
  } cases[] = {
      {alNone, Bounds(3, 4, 50, 40)},        {alTop, Rect(10, 10, 190, 50)},
      {alBottom, Rect(10, 250, 190, 290)},   {alLeft, Rect(10, 10, 60, 290)},
      {alRight, Rect(140, 10, 190, 290)},    {alClient, Rect(10, 10, 190, 290)},
  };
  for (const Case& c : cases) {
    TPRPage page;
    page.SetBounds(0, 0, 200, 300);
    // Member-function pointers set all four margins to 10 in one loop.
    for (auto set : {&TPRPage::SetMarginTop, &TPRPage::SetMarginLeft, &TPRPage::SetMarginRight,
                     &TPRPage::SetMarginBottom})
      (page.*set)(10);
    TPRLayoutPanel panel;
    panel.SetBounds(3, 4, 50, 40);
    panel.SetAlign(c.align);
    // The alignment is set before parenting, and the page places the panel as it joins.
    panel.SetParent(&page);
    EXPECT_EQ(panel.BoundsRect(), c.expected) << c.align;
  }
}

// Siblings are parented client first, yet the client still gets only what the sides leave. Top
// takes the full width for 30, bottom takes 400 - 20 = 380 to 400, left fits between them with
// width 40, and the client gets (40, 30)-(300, 380).
TEST(ReportLayout, AlignedSiblingsStackAndTheClientTakesTheRest) {
  TPRPage page;
  page.SetBounds(0, 0, 300, 400);
  page.SetMarginTop(0);
  page.SetMarginLeft(0);
  page.SetMarginRight(0);
  page.SetMarginBottom(0);
  TPRLayoutPanel client, top, bottom, left;
  client.SetAlign(alClient);
  top.SetAlign(alTop);
  top.SetHeight(30);
  bottom.SetAlign(alBottom);
  bottom.SetHeight(20);
  left.SetAlign(alLeft);
  left.SetWidth(40);
  for (TPRLayoutPanel* p : {&client, &top, &bottom, &left}) p->SetParent(&page);
  EXPECT_EQ(top.BoundsRect(), Rect(0, 0, 300, 30));
  EXPECT_EQ(bottom.BoundsRect(), Rect(0, 380, 300, 400));
  EXPECT_EQ(left.BoundsRect(), Rect(0, 30, 40, 380));
  EXPECT_EQ(client.BoundsRect(), Rect(40, 30, 300, 380));
  // Resizing the page moves them all.
  page.SetHeight(500);
  EXPECT_EQ(bottom.BoundsRect(), Rect(0, 480, 300, 500));
  EXPECT_EQ(client.BoundsRect(), Rect(40, 30, 300, 480));
}

TEST(ReportLayout, MarginsBelowHalfTheWidthOnly) {
  TPRPage page;  // 596 x 842, margins 32
  EXPECT_EQ(page.Width(), 596);
  EXPECT_EQ(page.Height(), 842);
  // Half the 596-point width is 298, so 297 is the largest margin taken and 298 leaves the old
  // value.
  page.SetMarginLeft(297);
  EXPECT_EQ(page.MarginLeft(), 297);
  page.SetMarginLeft(298);
  EXPECT_EQ(page.MarginLeft(), 297);
  page.SetMarginTop(400);  // below half the height, but not below half the width
  EXPECT_EQ(page.MarginTop(), 32);
  page.SetMarginBottom(-1);
  // A negative margin is refused as well, keeping the default 32.
  EXPECT_EQ(page.MarginBottom(), 32);
}

// Printing a page sets the PDF page's height and MediaBox from the report page's size; entry 2 of
// [0 0 w h] is the width.
TEST(ReportLayout, PageSizeBecomesThePdfPageSize) {
  for (auto [width, height] : {std::pair{596, 842}, std::pair{373, 329}}) {
    ReportCanvasHarness harness;
    TPRPage page;
    page.SetBounds(0, 0, width, height);
    page.Print(harness.canvas);
    EXPECT_EQ(harness.doc.GetCanvas().PageHeightOf(), height);
    auto* box = harness.doc.GetCanvas().GetPage().LookupArray("MediaBox");
    EXPECT_EQ(static_cast<TPdfNumber*>(box->ItemAt(2))->Value(), width);
  }
}

// Offsets add up along the chain: page corner, outer (5, 5), inner (10, 20), so an item at (0, 0)
// of 30 x 10 prints into (15, 25)-(45, 35). Items that are not printable or not report items get
// no Print call.
TEST(ReportLayout, NestedPanelsAddTheirOffsets) {
  ReportCanvasHarness harness;
  TPRPage page;
  TPRLayoutPanel outer, inner;
  outer.SetParent(&page);
  outer.SetBounds(5, 5, 200, 200);
  inner.SetParent(&outer);
  inner.SetBounds(10, 20, 100, 100);
  RecordingItem item, hidden;
  item.SetParent(&inner);
  item.SetBounds(0, 0, 30, 10);
  hidden.SetParent(&inner);
  hidden.SetPrintable(false);
  PlainControl plain;
  plain.SetParent(&inner);  // not a report item: never printed
  int page_events = 0;
  page.OnPrintPage = [&](TPRPage&, TPRCanvas&) { ++page_events; };
  std::vector<std::string> panel_events;
  outer.BeforePrint = [&](TPRPanel&, TPRCanvas&, const TRect& r) {
    // The rectangle handed to the outer panel's event starts at its own left edge 5.
    panel_events.push_back("before " + std::to_string(r.Left));
  };
  outer.AfterPrint = [&](TPRPanel&, TPRCanvas&, const TRect&) { panel_events.push_back("after"); };

  page.Print(harness.canvas);
  EXPECT_EQ(page_events, 1);
  EXPECT_EQ(panel_events, (std::vector<std::string>{"before 5", "after"}));
  ASSERT_EQ(item.printed.size(), 1u);
  EXPECT_EQ(item.printed[0], Rect(15, 25, 45, 35));
  EXPECT_TRUE(hidden.printed.empty());
}

// A 200 x 300 grid of 2 columns and 3 rows has 100 x 100 cells, and its child panel is sized to
// one cell. Items parented to the grid land on that child, which prints once per cell, in row
// order for pdHorz and column order for pdVert.
TEST(ReportLayout, GridPrintsItsChildPanelInEveryCell) {
  for (TPrintDirection direction : {pdHorz, pdVert}) {
    ReportCanvasHarness harness;
    TPRPage page;
    TPRGridPanel grid;
    grid.SetParent(&page);
    grid.SetBounds(0, 0, 200, 300);
    grid.SetColCount(2);
    grid.SetRowCount(3);
    grid.SetPrintDirection(direction);
    EXPECT_EQ(grid.ChildPanel().BoundsRect(), Rect(0, 0, 100, 100));
    RecordingItem item;
    item.SetParent(&grid);  // lands on the child panel
    EXPECT_EQ(item.Parent(), &grid.ChildPanel());
    item.SetBounds(1, 2, 10, 10);
    std::vector<std::pair<int, int>> cells;
    grid.BeforePrintChild = [&](TPRPanel&, TPRCanvas&, int c, int r, const TRect& cell) {
      cells.emplace_back(c, r);
      // Each cell's origin is column times 100 and row times 100.
      EXPECT_EQ(cell, Bounds(200 * c / 2, 300 * r / 3, 100, 100));
    };
    page.Print(harness.canvas);
    const std::vector<std::pair<int, int>> expected =
        direction == pdHorz ? std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}}
                            : std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}};
    EXPECT_EQ(cells, expected);
    ASSERT_EQ(item.printed.size(), 6u);
    // The second cell is (1, 0) across or (0, 1) down, so the item's (1, 2) moves by 100 in x or
    // in y.
    EXPECT_EQ(item.printed[1], direction == pdHorz ? Bounds(101, 2, 10, 10) : Bounds(1, 102, 10, 10));
  }
}

// A 95-wide grid takes 9 columns (95 / 9 is about 10.6) but not 10 (9.5 each), and zero is
// refused. A refused count keeps the earlier value, 9 for columns and the default 1 for rows.
TEST(ReportLayout, GridCountsNeedCellsOfTenPixels) {
  TPRGridPanel grid;
  grid.SetBounds(0, 0, 95, 95);
  EXPECT_EQ(MessageOf<Exception>([&] { grid.SetColCount(0); }), "invalid colcount");
  grid.SetColCount(9);
  EXPECT_EQ(grid.ColCount(), 9);
  EXPECT_EQ(MessageOf<Exception>([&] { grid.SetColCount(10); }), "invalid colcount");
  EXPECT_EQ(grid.ColCount(), 9);
  EXPECT_EQ(MessageOf<Exception>([&] { grid.SetRowCount(-1); }), "invalid rowcount");
  EXPECT_EQ(grid.RowCount(), 1);
}

// A panel parented to a grid lands on the grid's child panel; panels and grids refuse an item as
// parent, and items refuse a page, each staying unparented. OwnerPage stays null until the chain
// panel, child panel, grid reaches a page.
TEST(ReportLayout, ParentsAreCheckedByKind) {
  TPRPage page;
  TPRGridPanel grid;
  TPRLayoutPanel panel;
  panel.SetParent(&grid);
  EXPECT_EQ(panel.Parent(), &grid.ChildPanel());
  RecordingItem item;
  EXPECT_EQ(MessageOf<Exception>([&] { panel.SetParent(&item); }), "TPRPage can not set on TPRItem");
  EXPECT_EQ(MessageOf<Exception>([&] { grid.SetParent(&item); }), "TPRPage can not set on TPRItem");
  EXPECT_EQ(MessageOf<Exception>([&] { item.SetParent(&page); }), "this component must set on TPRPanel");
  EXPECT_EQ(item.Parent(), nullptr);
  item.SetParent(&panel);
  EXPECT_EQ(item.OwnerPage(), nullptr);
  grid.SetParent(&page);
  EXPECT_EQ(item.OwnerPage(), &page);
}

// A destroyed child leaves its parent's list, and a destroyed parent clears its child's Parent.
TEST(ReportLayout, FreedControlsLeaveTheTree) {
  TPRLayoutPanel panel;
  {
    RecordingItem item;
    item.SetParent(&panel);
    EXPECT_EQ(panel.ControlCount(), 1);
  }
  EXPECT_EQ(panel.ControlCount(), 0);
  RecordingItem orphan;
  {
    TPRLayoutPanel short_lived;
    orphan.SetParent(&short_lived);
  }
  EXPECT_EQ(orphan.Parent(), nullptr);
}

TEST(ReportLayout, TextRectangleTurnsIntoPdfCoordinates) {
  ReportCanvasHarness harness;  // 842 points high
  harness.doc.GetCanvas().SelectFont("Arial", 10);
  // The output is wrapped in q ... Q so that the clip path built from the rectangle ends with the
  // text; with 10-point Arial the baseline is 822 - 8.5 = 813.5.
  harness.canvas.TextInRect(Rect(10, 20, 110, 50), "x", taLeftJustify, true);
  // Clip path at left 10, top 822, right 110, bottom 792; baseline 0.85 em below the top.
  EXPECT_EQ(harness.Written(), "q\n10 822 m\n10 792 l\n110 792 l\n110 822 l\nh\nW\nn\nBT\n10 813.5 Td\n(x) Tj\nET\nQ\n");
}

}  // namespace
