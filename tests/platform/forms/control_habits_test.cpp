/*
 * Tests the event rules of the form controls, which are built on Qt widgets: which setters fire
 * OnClick or OnChange and when, how radio buttons form groups, how item lists keep their bytes,
 * how an up-down and a track bar step, and how pages and a progress bar behave. Each test builds a
 * TForm and creates its controls with new on the form or on a panel. The keyboard tests show the
 * form and wait until it is active before they send keys.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QProgressBar>
#include <QTest>

#include <string>
#include <vector>

#include "platform/forms/buttons.h"
#include "platform/forms/edits.h"
#include "platform/forms/form.h"
#include "platform/forms/list_controls.h"
#include "platform/forms/page_control.h"
#include "platform/forms/range_controls.h"
#include "platform/forms/static_controls.h"

// The class library's event habits that the programs' handlers rely on.

TEST(ControlHabits, CheckedSetInCodeFiresOnClickOnlyWhenItChanges) {
  TForm form;
  auto* box = new TCheckBox(&form);
  int clicks = 0;
  box->OnClick = [&](TObject* sender) {
    EXPECT_EQ(sender, box);
    ++clicks;
  };
  // Only real changes count: true, true again and then false make two clicks, and each one passes
  // the check box itself as sender.
  box->SetChecked(true);
  EXPECT_TRUE(box->Checked());
  box->SetChecked(true);
  box->SetChecked(false);
  EXPECT_EQ(clicks, 2);
}

TEST(ControlHabits, RadioButtonsOfOneParentFormAGroup) {
  TForm form;
  auto* panel = new TPanel(&form);
  auto* a = new TRadioButton(&form);
  auto* b = new TRadioButton(&form);
  auto* elsewhere = new TRadioButton(panel);  // another parent, another group
  std::vector<std::string> clicks;
  a->OnClick = [&](TObject*) { clicks.push_back("a"); };
  b->OnClick = [&](TObject*) {
    clicks.push_back("b");
    a->SetChecked(false);  // a handler may uncheck in code: no click for that
  };
  // elsewhere sits on the panel, so checking it does not uncheck a or b, and checking them leaves
  // it checked.
  elsewhere->SetChecked(true);
  a->SetChecked(true);
  // Checking b unchecks a, and b's handler unchecking a again adds no click for a, so only a and b
  // appear in the list.
  b->SetChecked(true);
  EXPECT_EQ(clicks, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(a->Checked());
  EXPECT_TRUE(b->Checked());
  EXPECT_TRUE(elsewhere->Checked());
  b->SetChecked(true);  // unchanged: nothing
  EXPECT_EQ(clicks.size(), 2u);
}

TEST(ControlHabits, ItemIndexSetInCodeFiresNothing) {
  TForm form;
  auto* list = new TListBox(&form);
  auto* combo = new TComboBox(&form);
  int events = 0;
  list->OnClick = [&](TObject*) { ++events; };
  combo->OnClick = combo->OnChange = [&](TObject*) { ++events; };
  for (const char* item : {"one", "two", "three"}) {
    list->Items().Add(item);
    combo->Items().Add(item);
  }
  // Setting ItemIndex in code fires neither OnClick nor OnChange, and a combo box's text follows
  // the item that was picked.
  list->SetItemIndex(1);
  combo->SetItemIndex(2);
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_EQ(combo->Text(), "three");
  list->Items().Delete(1);  // the picked line goes: still nothing fires
  // An index past the end (7 with two items) gives ItemIndex -1.
  list->SetItemIndex(7);
  EXPECT_EQ(list->ItemIndex(), -1);
  EXPECT_EQ(events, 0);
  EXPECT_EQ(list->Items().Lines(), (std::vector<std::string>{"one", "three"}));
  EXPECT_THROW(list->Items().Strings(2), EStringListError);
}

// Linux allows any bytes in a file name: items give back the bytes they
// were given and show a replacement character where a byte is not UTF-8.
TEST(ControlHabits, ItemsKeepTheirExactBytes) {
  TForm form;
  auto* list = new TListBox(&form);
  auto* combo = new TComboBox(&form);
  const std::vector<std::string> names = {"/p/Bild \xFF.jpg", "/p/caf\xE9/a.jpg", "/p/K\xC3\xB6ln.jpg"};
  const auto shown = [](const QString& text) { return text.toStdString(); };
  // The same checks run on a list box's items and a combo box's items through the TStrings base.
  for (TStrings* items : {&list->Items(), &combo->Items()}) {
    items->Assign(names);
    EXPECT_EQ(items->Lines(), names);
    items->SetStrings(0, "/p/\x81.gif");
    items->Insert(0, "\xC3(");
    EXPECT_EQ(items->Lines(), (std::vector<std::string>{"\xC3(", "/p/\x81.gif", names[1], names[2]}));
    EXPECT_EQ(items->IndexOf("/P/\x81.GIF"), 1);
  }
  auto* list_widget = static_cast<QListWidget*>(list->Widget());
  // The widget shows U+FFFD for each byte that is not UTF-8 (0x81, 0xE9) but shows the valid UTF-8
  // ö as it is, while Lines still returns the raw bytes.
  EXPECT_EQ(shown(list_widget->item(1)->text()), "/p/\uFFFD.gif");
  EXPECT_EQ(shown(list_widget->item(2)->text()), "/p/caf\uFFFD/a.jpg");
  EXPECT_EQ(shown(list_widget->item(3)->text()), "/p/K\u00F6ln.jpg");
  EXPECT_EQ(shown(static_cast<QComboBox*>(combo->Widget())->itemText(1)), "/p/\uFFFD.gif");
}

TEST(ControlHabits, AComboBoxKeepsItsTextWhileItsItemsChange) {
  TForm form;
  auto* combo = new TComboBox(&form);
  int changes = 0;
  combo->OnChange = [&](TObject*) { ++changes; };
  // SetText fires OnChange once. Items added afterwards neither replace the typed text nor pick an
  // index.
  combo->SetText("Font Name");
  EXPECT_EQ(changes, 1);
  for (const char* font : {"Arial", "Verdana"}) combo->Items().Add(font);
  EXPECT_EQ(combo->Text(), "Font Name");
  EXPECT_EQ(combo->ItemIndex(), -1);
}

TEST(ControlHabits, TextAndTrackBarPositionSetInCodeFireOnChange) {
  TForm form;
  auto* edit = new TEdit(&form);
  auto* track = new TTrackBar(&form);
  int edit_changes = 0, track_changes = 0;
  edit->OnChange = [&](TObject*) { ++edit_changes; };
  track->OnChange = [&](TObject*) { ++track_changes; };
  edit->SetText("abc");
  // The same text or position set a second time fires nothing, so each counter ends at 1.
  edit->SetText("abc");
  track->SetPosition(4);
  track->SetPosition(4);
  EXPECT_EQ(edit_changes, 1);
  EXPECT_EQ(track_changes, 1);
  EXPECT_EQ(track->Position(), 4);
}

TEST(ControlHabits, AnUpDownWritesItsEditAndStartsFromWhatTheEditHolds) {
  TForm form;
  auto* edit = new TEdit(&form);
  edit->SetBounds(10, 10, 60, 21);
  auto* updown = new TUpDown(&form);
  updown->SetMin(1);
  updown->SetMax(1000);
  updown->SetPosition(100);
  // Associating writes the current position, 100, into the edit at once.
  updown->SetAssociate(edit);
  EXPECT_EQ(edit->Text(), "100");
  EXPECT_EQ(updown->Left(), edit->Left() + edit->Width()) << "the arrows sit at the edit's right";

  std::vector<TUDBtnType> clicks;
  updown->OnClick = [&](TObject*, TUDBtnType button) { clicks.push_back(button); };
  // A step starts from the number in the edit, not from the stored position: 249 plus one gives
  // 250 in both.
  edit->SetText("249");  // typed by the user
  updown->ClickButton(btNext);
  EXPECT_EQ(updown->Position(), 250);
  EXPECT_EQ(edit->Text(), "250");
  // SetPosition clamps to Max. A further btNext click stays at 1000 but still reaches OnClick,
  // which is why two clicks are recorded.
  updown->SetPosition(5000);
  EXPECT_EQ(edit->Text(), "1000") << "held to Max";
  updown->ClickButton(btNext);
  EXPECT_EQ(updown->Position(), 1000);
  EXPECT_EQ(clicks, (std::vector<TUDBtnType>{btNext, btNext}));
}

// The edit's Up and Down keys step an up-down as its arrows do; the arrows
// themselves take no Tab stop, so Tab goes from field to field.
TEST(ControlHabits, AnUpDownStepsByItsEditsArrowKeysAndTakesNoTabStop) {
  TForm form;
  form.SetBounds(0, 0, 200, 100);
  auto* edit = new TEdit(&form);
  edit->SetBounds(10, 10, 60, 21);
  auto* updown = new TUpDown(&form);
  updown->SetMin(10);
  updown->SetMax(1000);
  updown->SetAssociate(edit);
  updown->SetPosition(150);
  auto* next = new TEdit(&form);
  next->SetBounds(10, 40, 60, 21);
  std::vector<TUDBtnType> clicks;
  updown->OnClick = [&](TObject*, TUDBtnType button) { clicks.push_back(button); };
  // Keys reach the widgets only in an active window, so the test waits for activation and stops if
  // it never comes.
  form.Show();
  form.Widget()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
  edit->SetFocus();
  const struct {
    Qt::Key key;
    const char* text;
  } steps[] = {{Qt::Key_Up, "151"}, {Qt::Key_Up, "152"}, {Qt::Key_Down, "151"}, {Qt::Key_PageUp, "151"}};
  for (const auto& step : steps) {
    QTest::keyClick(edit->Widget(), step.key);
    EXPECT_EQ(edit->Text(), step.text);
  }
  EXPECT_EQ(clicks, (std::vector<TUDBtnType>{btNext, btNext, btPrev}));
  edit->SetText("1000");
  // Neither of the next two keys changes the value: the first would go past Max, and the second
  // goes to a disabled up-down.
  QTest::keyClick(edit->Widget(), Qt::Key_Up);
  EXPECT_EQ(edit->Text(), "1000") << "held to Max";
  updown->SetEnabled(false);
  QTest::keyClick(edit->Widget(), Qt::Key_Down);
  EXPECT_EQ(edit->Text(), "1000") << "a disabled up-down";

  // Tab goes straight from edit to next, skipping the up-down created between them, and Backtab
  // comes back the same way.
  QTest::keyClick(edit->Widget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), next->Widget());
  QTest::keyClick(next->Widget(), Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), edit->Widget());
}

// A slider with the keyboard moves by its arrow keys (LineSize) and by
// PageUp and PageDown, and says so through OnChange.
TEST(ControlHabits, ASliderMovesByItsKeys) {
  TForm form;
  form.SetBounds(0, 0, 300, 100);
  auto* track = new TTrackBar(&form);
  track->SetBounds(10, 10, 220, 28);
  track->SetMin(-255);
  track->SetMax(255);
  // Arrow keys move by LineSize, 5. PageUp and PageDown move by 10, although the test sets no page
  // size.
  track->SetLineSize(5);
  int changes = 0;
  track->OnChange = [&](TObject*) { ++changes; };
  form.Show();
  form.Widget()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
  // The track bar is the form's only control, so it must already have focus once the form is
  // active.
  ASSERT_EQ(QApplication::focusWidget(), track->Widget());
  const struct {
    Qt::Key key;
    int position;
  } steps[] = {{Qt::Key_Right, 5}, {Qt::Key_Up, 10}, {Qt::Key_Left, 5}, {Qt::Key_Down, 0},
               {Qt::Key_PageUp, 10}, {Qt::Key_PageDown, 0}};
  for (const auto& step : steps) {
    QTest::keyClick(track->Widget(), step.key);
    EXPECT_EQ(track->Position(), step.position) << step.key;
  }
  EXPECT_EQ(changes, 6);
}

TEST(ControlHabits, MemoLinesAreAListOfStrings) {
  TForm form;
  auto* memo = new TMemo(&form);
  memo->Lines().Add("first");
  // An empty line is kept as a line, so Count is 3.
  memo->Lines().Add("");
  memo->Lines().Insert(0, "zero");
  EXPECT_EQ(memo->Lines().Count(), 3);
  EXPECT_EQ(memo->Lines().Lines(), (std::vector<std::string>{"zero", "first", ""}));
  // SetText splits at CR LF, and Text joins without a final CR LF, unlike TStringList::Text.
  memo->SetText("a\r\nb");
  EXPECT_EQ(memo->Lines().Lines(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(memo->Text(), "a\r\nb");
  memo->Lines().Clear();
  EXPECT_EQ(memo->Lines().Count(), 0);
}

TEST(ControlHabits, PagesShowAndHideTheirTabsAndActivePageFiresNothing) {
  TForm form;
  auto* pages = new TPageControl(&form);
  std::vector<TTabSheet*> sheets;
  for (int i = 0; i < 3; ++i) {
    auto* sheet = new TTabSheet(&form);
    // Each sheet is created on the form and then moved into the page control, which becomes its
    // Parent.
    sheet->SetPageControl(pages);
    sheet->SetCaption("Page " + std::to_string(i));
    sheets.push_back(sheet);
  }
  int events = 0;
  pages->OnChange = [&](TObject*) { ++events; };
  pages->OnChanging = [&](TObject*, bool&) { ++events; };
  EXPECT_EQ(pages->PageCount(), 3);
  EXPECT_EQ(pages->ActivePage(), sheets[0]);
  EXPECT_EQ(sheets[2]->PageIndex(), 2);
  EXPECT_EQ(sheets[1]->Parent(), pages);
  // Hiding an inactive tab still lets that page be counted, but hiding the active page's tab moves
  // the active page elsewhere. None of this fires OnChange or OnChanging.
  sheets[1]->SetTabVisible(false);
  pages->SetActivePage(sheets[2]);
  EXPECT_EQ(pages->ActivePageIndex(), 2);
  sheets[2]->SetTabVisible(false);
  EXPECT_NE(pages->ActivePage(), sheets[2]) << "a hidden tab is not the active page";
  EXPECT_FALSE(sheets[1]->TabVisible());
  EXPECT_EQ(events, 0);
  // Deleting a sheet takes it out of the page control, leaving two pages.
  delete sheets[0];
  EXPECT_EQ(pages->PageCount(), 2);
}

TEST(ControlHabits, AnEmptyProgressRangeShowsAnEmptyBarNotABusyOne) {
  TForm form;
  auto* bar = new TProgressBar(&form);
  // In Qt a bar whose minimum equals its maximum shows as busy, so Max 0 must give the widget a
  // non-empty range with value 0, while Max still reads back as 0.
  bar->SetMax(0);
  EXPECT_EQ(bar->Max(), 0);
  const auto* widget = static_cast<const QProgressBar*>(bar->Widget());
  EXPECT_LT(widget->minimum(), widget->maximum());
  EXPECT_EQ(widget->value(), 0);
  bar->SetMax(10);
  // A position above Max is held at Max: 12 becomes 10.
  bar->SetPosition(12);
  EXPECT_EQ(bar->Position(), 10);
  bar->SetMax(4);  // a smaller range holds the position too
  EXPECT_EQ(bar->Position(), 4);
  EXPECT_EQ(widget->value(), 4);
}
