#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <Qt>
#include <string>
#include <vector>

#include "platform/core/exceptions.h"
#include "platform/forms/buttons.h"
#include "platform/forms/edits.h"
#include "platform/forms/folder_lists.h"
#include "platform/forms/form.h"
#include "platform/forms/message_box.h"
#include "platform/forms/screen.h"
#include "platform/forms/static_controls.h"
#include "platform/messages/application.h"
#include "platform/messages/hidden_window.h"
#include "tests/platform/forms/answerer_scope.h"
#include "tests/platform/forms/user_input.h"

TEST(UserEvents, AnExceptionInAClickHandlerBecomesAMessageBoxAndTheLoopGoesOn) {
  TForm form;
  form.SetBounds(0, 0, 300, 200);
  auto* button = new TButton(&form);
  button->SetBounds(10, 10, 80, 25);
  int clicks = 0;
  button->OnClick = [&](TObject*) {
    if (++clicks == 1) throw EConvertError("'abc' is not a valid integer value");
  };
  form.Show();
  AnswererScope answerer([](const TModalRequest&) { return Result(IDOK); });
  UserClick(*button);
  ASSERT_EQ(answerer.requests.size(), 1u);
  EXPECT_EQ(answerer.requests[0].kind, TModalKind::mkMessageBox);
  EXPECT_EQ(answerer.requests[0].text, "'abc' is not a valid integer value.");
  EXPECT_EQ(answerer.requests[0].caption, Application().Title());
  EXPECT_TRUE(answerer.requests[0].flags & MB_ICONERROR);

  bool later = false;
  HWND window = AllocateHiddenWindow([&](TMessage&) { later = true; });
  PostMessage(window, WM_USER, 0, 0);
  Application().ProcessMessages();
  UserClick(*button);
  EXPECT_TRUE(later);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(answerer.requests.size(), 1u);
  ReleaseHiddenWindow(window);
}

TEST(UserEvents, ClicksMovesAndKeysReachTheControlUnderTheMouseOnly) {
  TForm form;
  form.SetBounds(0, 0, 300, 200);
  auto* label = new TLabel(&form);
  label->SetAutoSize(false);
  label->SetBounds(20, 30, 100, 20);
  auto* edit = new TEdit(&form);
  edit->SetBounds(20, 80, 100, 21);
  std::vector<std::string> log;
  label->OnClick = [&](TObject*) { log.push_back("label click"); };
  label->OnMouseMove = [&](TObject*, TShiftState, int x, int y) {
    log.push_back("label move " + std::to_string(x) + "," + std::to_string(y));
  };
  form.OnMouseMove = [&](TObject*, TShiftState, int, int) { log.push_back("form move"); };
  form.OnClick = [&](TObject*) { log.push_back("form click"); };
  edit->OnKeyUp = [&](TObject*, uint16_t& key, TShiftState) { log.push_back("key " + std::to_string(key)); };
  form.Show();
  UserClick(*label);
  UserMouseMove(*label, 5, 6);
  UserKeyUp(*edit, Qt::Key_Delete);
  UserKeyUp(*edit, Qt::Key_A);
  EXPECT_EQ(log, (std::vector<std::string>{"label click", "label move 5,6", "key 46", "key 65"}));
}

TEST(UserEvents, AUserClickOnACheckBoxTogglesAndFiresOnce) {
  TForm form;
  form.SetBounds(0, 0, 300, 200);
  auto* box = new TCheckBox(&form);
  box->SetBounds(10, 10, 120, 20);
  box->SetCaption("Show Picture Infos");
  int clicks = 0;
  box->OnClick = [&](TObject*) { ++clicks; };
  form.Show();
  UserClick(*box);
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(clicks, 1);
}

TEST(UserEvents, AUserClickChecksARadioButtonAndUnchecksItsGroup) {
  TForm form;
  form.SetBounds(0, 0, 300, 200);
  auto* a = new TRadioButton(&form);
  auto* b = new TRadioButton(&form);
  a->SetCaption("Relative Size Relative Size");
  b->SetCaption("Fixed Size Fixed Size Fixed");
  a->SetBounds(10, 10, 200, 20);
  b->SetBounds(10, 40, 200, 20);
  int clicks = 0;
  b->OnClick = [&](TObject*) { ++clicks; };
  a->SetChecked(true);
  form.Show();
  UserClick(*b);
  UserClick(*b);  // already checked: stays so, no second click
  EXPECT_TRUE(b->Checked());
  EXPECT_FALSE(a->Checked());
  EXPECT_EQ(clicks, 1);
}

TEST(UserEvents, ADisabledControlTakesNoClick) {
  TForm form;
  form.SetBounds(0, 0, 300, 200);
  auto* start = new TLabel(&form);  // a picture or text that is clicked like a button
  start->SetAutoSize(false);
  start->SetBounds(20, 30, 100, 20);
  auto* page = new TPanel(&form);
  page->SetBounds(0, 100, 300, 100);
  auto* inner = new TLabel(page);
  inner->SetAutoSize(false);
  inner->SetBounds(10, 10, 100, 20);
  int clicks = 0;
  for (TLabel* label : {start, inner}) label->OnClick = [&](TObject*) { ++clicks; };
  form.Show();
  start->SetEnabled(false);
  page->SetEnabled(false);  // disables what it holds
  UserClick(*start);
  UserClick(*inner);
  EXPECT_EQ(clicks, 0);
  start->SetEnabled(true);
  page->SetEnabled(true);
  UserClick(*start);
  UserClick(*inner);
  EXPECT_EQ(clicks, 2);
}

// Return clicks the Default button and Escape the Cancel button, wherever
// the focus is in their window, while they are enabled.
TEST(UserEvents, ReturnAndEscapeClickTheDefaultAndCancelButtons) {
  TForm form;
  form.SetBounds(0, 0, 300, 200);
  auto* edit = new TEdit(&form);
  edit->SetBounds(10, 10, 200, 24);
  auto* ok = new TButton(&form);
  ok->SetBounds(10, 50, 80, 30);
  auto* cancel = new TButton(&form);
  cancel->SetBounds(100, 50, 80, 30);
  std::vector<std::string> log;
  ok->OnClick = [&](TObject*) { log.push_back("ok " + edit->Text()); };
  cancel->OnClick = [&](TObject*) { log.push_back("cancel"); };
  ok->SetDefault(true);
  cancel->SetCancel(true);
  EXPECT_TRUE(ok->Default());
  EXPECT_TRUE(cancel->Cancel());
  form.Show();
  form.Widget()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
  edit->SetFocus();
  QTest::keyClicks(edit->Widget(), "erster");
  QTest::keyClick(edit->Widget(), Qt::Key_Return);
  QTest::keyClick(edit->Widget(), Qt::Key_Enter);  // the keypad's
  QTest::keyClick(edit->Widget(), Qt::Key_Escape);
  ok->SetEnabled(false);
  QTest::keyClick(edit->Widget(), Qt::Key_Return);
  ok->SetEnabled(true);
  ok->SetDefault(false);
  QTest::keyClick(edit->Widget(), Qt::Key_Return);
  EXPECT_EQ(log, (std::vector<std::string>{"ok erster", "ok erster", "cancel"}));
  form.Hide();
}

// The second click of a double click that starts something reaches the
// control the first one disabled before anything new opens under the mouse.
TEST(UserEvents, WaitingOutADoubleClickLetsItsSecondClickArrive) {
  TForm form;
  form.SetBounds(0, 0, 300, 200);
  auto* start = new TLabel(&form);
  start->SetAutoSize(false);
  start->SetBounds(20, 30, 100, 20);
  int clicks = 0;
  bool second_click_came = false;
  HWND mouse = AllocateHiddenWindow([&](TMessage&) {
    UserClick(*start);
    second_click_came = true;
  });
  start->OnClick = [&](TObject*) {
    if (++clicks > 1) return;
    start->SetEnabled(false);
    PostMessage(mouse, WM_USER, 0, 0);  // the second click, still on its way
    WaitOutDoubleClick();
    EXPECT_TRUE(second_click_came);
  };
  form.Show();
  UserClick(*start);
  EXPECT_EQ(clicks, 1);
  ReleaseHiddenWindow(mouse);
}

// A button with the focus is pressed by Return and Space, not the Default
// button; a folder list with the focus keeps Return for opening its line.
TEST(UserEvents, AFocusedButtonOrFolderListTakesReturnBeforeTheDefaultButton) {
  TForm form;
  form.SetBounds(0, 0, 300, 300);
  auto* ok = new TButton(&form);
  ok->SetBounds(10, 10, 80, 30);
  auto* other = new TButton(&form);
  other->SetBounds(100, 10, 80, 30);
  auto* folders = new TDirectoryListBox(&form);
  folders->SetBounds(10, 50, 280, 200);
  std::vector<std::string> log;
  ok->OnClick = [&](TObject*) { log.push_back("ok"); };
  other->OnClick = [&](TObject*) { log.push_back("other"); };
  ok->SetDefault(true);
  form.Show();
  form.Widget()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
  other->SetFocus();
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) QTest::keyClick(other->Widget(), key);
  folders->SetFocus();
  QTest::keyClick(folders->Widget(), Qt::Key_Return);
  EXPECT_EQ(log, (std::vector<std::string>{"other", "other", "other"}));
  form.Hide();
}

// Escape closes a form that says so, as its close box (a modal one with
// mrCancel), unless a Cancel button takes the key; other forms keep it.
TEST(UserEvents, EscapeClosesAFormThatSaysSoUnlessACancelButtonTakesIt) {
  TForm form;
  form.SetBounds(0, 0, 300, 200);
  auto* edit = new TEdit(&form);
  edit->SetBounds(10, 10, 200, 24);
  int closes = 0;
  form.OnClose = [&](TObject*, TCloseAction&) { ++closes; };
  const auto escape = [&] {
    form.Show();
    form.Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
    edit->SetFocus();
    QTest::keyClick(edit->Widget(), Qt::Key_Escape);
  };
  escape();
  EXPECT_EQ(closes, 0);
  EXPECT_TRUE(form.Visible());

  form.SetCloseOnEscape(true);
  EXPECT_TRUE(form.CloseOnEscape());
  escape();
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(form.Visible());

  auto* cancel = new TButton(&form);
  cancel->SetBounds(10, 50, 80, 30);
  int cancels = 0;
  cancel->OnClick = [&](TObject*) { ++cancels; };
  cancel->SetCancel(true);
  escape();
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(closes, 1);
  form.Hide();
  cancel->SetCancel(false);

  HWND window = AllocateHiddenWindow([&](TMessage&) {
    QTest::keyClick(edit->Widget(), Qt::Key_Escape);
    if (form.ModalResult() == mrNone) form.SetModalResult(mrAbort);  // the key did nothing
  });
  PostMessage(window, WM_USER, 0, 0);
  EXPECT_EQ(form.ShowModal(), mrCancel);
  EXPECT_FALSE(form.Visible());
  ReleaseHiddenWindow(window);
}

// A window opens with the keyboard on its first control, but on its Default
// button rather than on another button, so Return confirms.
TEST(UserEvents, AWindowOpensWithTheFocusWhereReturnConfirms) {
  TForm form;
  form.SetBounds(0, 0, 300, 200);
  auto* turn = new TButton(&form);
  turn->SetBounds(10, 10, 80, 30);
  auto* ok = new TButton(&form);
  ok->SetBounds(100, 10, 80, 30);
  auto* edit = new TEdit(&form);
  edit->SetBounds(10, 50, 200, 24);
  const auto focus_on_opening = [&form] {
    form.Show();
    QWidget* focus = form.Widget()->focusWidget();
    form.Hide();
    return focus;
  };
  ok->SetDefault(true);
  EXPECT_EQ(focus_on_opening(), ok->Widget()) << "the first control is another button";
  turn->SetFocus();  // left there by the last opening
  EXPECT_EQ(focus_on_opening(), ok->Widget());
  edit->SetFocus();
  EXPECT_EQ(focus_on_opening(), edit->Widget());
  ok->SetDefault(false);
  turn->SetFocus();
  EXPECT_EQ(focus_on_opening(), turn->Widget()) << "without a Default button";
}

// Every opening has the keyboard in the window's first field: where the
// last opening left it counts for nothing and read-only text is passed
// over; a field the program chose while the window was hidden keeps it.
TEST(UserEvents, EveryOpeningHasTheKeyboardInTheFirstField) {
  TForm form;
  form.SetBounds(0, 0, 300, 200);
  auto* note = new TMemo(&form);
  note->SetBounds(10, 10, 280, 40);
  note->SetReadOnly(true);
  auto* name = new TEdit(&form);
  name->SetBounds(10, 60, 200, 24);
  auto* other = new TEdit(&form);
  other->SetBounds(10, 90, 200, 24);
  auto* ok = new TButton(&form);
  ok->SetBounds(10, 120, 80, 30);
  const auto focus_on_opening = [&form] {
    form.Show();
    QWidget* focus = form.Widget()->focusWidget();
    return focus;
  };
  EXPECT_EQ(focus_on_opening(), name->Widget()) << "the read-only note is passed over";
  other->SetFocus();  // the user moves on
  form.Hide();
  EXPECT_EQ(focus_on_opening(), name->Widget()) << "opened again";
  ok->SetFocus();
  form.Hide();
  EXPECT_EQ(focus_on_opening(), name->Widget()) << "opened again after a button";
  form.Hide();
  other->SetFocus();  // chosen by the program while the window is hidden
  EXPECT_EQ(focus_on_opening(), other->Widget());
  form.Hide();
  name->SetEnabled(false);
  other->SetEnabled(false);
  EXPECT_EQ(focus_on_opening(), ok->Widget());
  form.Hide();
  ok->SetEnabled(false);
  EXPECT_EQ(focus_on_opening(), note->Widget()) << "read-only text when nothing else takes the keyboard";
  form.Hide();
}
