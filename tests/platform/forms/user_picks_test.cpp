/*
 * Tests that list and page picks made with real mouse, keyboard and wheel input reach the
 * controls' events and indices as a user would expect. Each test builds a form, shows it, drives
 * the underlying Qt widget through QTest or hand-built events, records what the control reports,
 * and compares the whole sequence at the end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QWheelEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "platform/forms/form.h"
#include "platform/forms/list_controls.h"
#include "platform/forms/page_control.h"

// Picks by the user's mouse and keyboard, delivered as real input.

TEST(UserPicks, EveryPickInAListFiresOnClickTheCurrentLineIncluded) {
  TForm form;
  auto* list = new TListBox(&form);
  list->SetBounds(0, 0, 200, 120);
  for (const char* item : {"rose.jpg", "wizard.jpg", "sky.jpg"}) list->Items().Add(item);
  std::vector<int> picked;
  list->OnClick = [&](TObject*) { picked.push_back(list->ItemIndex()); };
  form.Show();
  auto* widget = static_cast<QListWidget*>(list->Widget());
  // Clicks the centre of a row's rectangle in the viewport, where a mouse click on a list item is
  // actually delivered.
  const auto click = [widget](int row) {
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, Qt::NoModifier,
                      widget->visualItemRect(widget->item(row)).center());
  };

  // The line becomes current without a click, so the first click below lands on a line that is
  // already current and must still fire.
  list->SetItemIndex(2);  // as after adding pictures: current, but nothing fired
  click(2);
  click(2);
  click(0);
  EXPECT_EQ(picked, (std::vector<int>{2, 2, 0})) << "one event per click, the current line too";

  picked.clear();
  widget->setFocus();
  QTest::keyClick(widget, Qt::Key_Down);
  QTest::keyClick(widget, Qt::Key_Up);
  QTest::keyClick(widget, Qt::Key_Up);  // at the top already: picks it again
  EXPECT_EQ(picked, (std::vector<int>{1, 0, 0}));

  picked.clear();
  // Three lines fill only the top of the 120-pixel-high list, so y = 110 hits empty space and must
  // pick nothing.
  QTest::mouseClick(widget->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 110));  // below the lines
  EXPECT_TRUE(picked.empty());
  form.Hide();
}

TEST(UserPicks, KeysAndTheWheelReachNoHiddenPage) {
  TForm form;
  auto* pages = new TPageControl(&form);
  pages->SetBounds(0, 0, 300, 200);
  std::vector<TTabSheet*> sheets;
  for (const char* caption : {"Select Pictures", "Text / HTML", "Create Gallery", "Mosaikum"}) {
    auto* sheet = new TTabSheet(&form);
    sheet->SetPageControl(pages);
    sheet->SetCaption(caption);
    sheets.push_back(sheet);
  }
  // Pages 1 and 2 stay in the control with hidden tabs, so only pages 0 and 3 may ever become
  // active.
  sheets[1]->SetTabVisible(false);
  sheets[2]->SetTabVisible(false);
  form.Show();
  auto* tabs = static_cast<QTabWidget*>(pages->Widget());
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    QTest::keyClick(tabs, Qt::Key_Tab, Qt::ControlModifier);
    seen.push_back(pages->ActivePageIndex());
  }
  QTest::keyClick(tabs, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  seen.push_back(pages->ActivePageIndex());
  QTest::keyClick(tabs, Qt::Key_PageDown, Qt::ControlModifier);
  seen.push_back(pages->ActivePageIndex());
  // The arrow keys are handled by the tab bar only when it has focus.
  tabs->tabBar()->setFocus();
  QTest::keyClick(tabs->tabBar(), Qt::Key_Left);
  seen.push_back(pages->ActivePageIndex());
  QTest::keyClick(tabs->tabBar(), Qt::Key_Right);
  seen.push_back(pages->ActivePageIndex());
  for (int delta : {-120, 120}) {  // the wheel over the tabs
    // The wheel turn is an angle delta of ±120, one notch, with no pixel delta and no inversion.
    QWheelEvent wheel(QPointF(5, 5), tabs->tabBar()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(tabs->tabBar(), &wheel);
    seen.push_back(pages->ActivePageIndex());
  }
  // Ctrl+Tab alternates 3, 0, 3, 0 and Backtab and Ctrl+PageDown wrap to 3 and 0, while Left at 0
  // stays 0, Right goes to 3, the downward wheel stays at the last page 3, and the upward wheel
  // returns to 0.
  EXPECT_EQ(seen, (std::vector<int>{3, 0, 3, 0, 3, 0, 0, 3, 3, 0}));
  form.Hide();
}
