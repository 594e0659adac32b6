#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "platform/forms/buttons.h"
#include "platform/forms/dialog_owner.h"
#include "platform/forms/edits.h"
#include "platform/forms/form.h"
#include "platform/forms/menus.h"
#include "platform/forms/message_box.h"
#include "platform/messages/application.h"
#include "platform/messages/hidden_window.h"
#include "tests/platform/forms/answerer_scope.h"

TEST(FormModal, ShowModalReturnsTheAnswerersResult) {
  TForm form;
  form.SetCaption("Save Dialog");
  int shown = 0;
  form.OnShow = [&](TObject*) { ++shown; };
  AnswererScope answerer([](const TModalRequest&) { return Result(mrYes); });
  EXPECT_EQ(form.ShowModal(), mrYes);
  ASSERT_EQ(answerer.requests.size(), 1u);
  EXPECT_EQ(answerer.requests[0].kind, TModalKind::mkForm);
  EXPECT_EQ(answerer.requests[0].form, &form);
  EXPECT_EQ(answerer.requests[0].caption, "Save Dialog");
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(form.Visible());
}

TEST(FormModal, AnAnswererMayFillInTheFormAndPressItsButton) {
  TForm form;
  auto* user = new TEdit(&form);
  auto* ok = new TButton(&form);
  ok->SetModalResult(mrOk);
  int closes = 0;
  form.OnClose = [&](TObject*, TCloseAction&) { ++closes; };
  AnswererScope answerer([&](const TModalRequest& request) {
    user->SetText("alice");
    static_cast<TButton*>(request.form->Components(1))->Click();
    return Result(mrNone);  // keep what the button set
  });
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_EQ(user->Text(), "alice");
  EXPECT_EQ(closes, 1);
}

TEST(FormModal, TheRealModalLoopEndsWhenTheResultIsSet) {
  TForm form;
  form.SetBounds(0, 0, 200, 100);
  // Set from the message loop that ShowModal runs, as a button click would.
  HWND window = AllocateHiddenWindow([&](TMessage&) { form.SetModalResult(mrNo); });
  PostMessage(window, WM_USER, 0, 0);
  EXPECT_EQ(form.ShowModal(), mrNo);
  EXPECT_FALSE(form.Visible());
  ReleaseHiddenWindow(window);
}

TEST(FormModal, QuestionBoxesGiveYesOrNo) {
  for (int answer : {IDYES, IDNO}) {
    AnswererScope answerer([&](const TModalRequest&) { return Result(answer); });
    EXPECT_EQ(MessageBox("Save The Gallery Settings?", "Save Dialog", MB_YESNO | MB_ICONQUESTION), answer);
    ASSERT_EQ(answerer.requests.size(), 1u);
    EXPECT_EQ(answerer.requests[0].kind, TModalKind::mkMessageBox);
    EXPECT_EQ(answerer.requests[0].text, "Save The Gallery Settings?");
    EXPECT_EQ(answerer.requests[0].flags, MB_YESNO | MB_ICONQUESTION);
  }
  AnswererScope answerer([](const TModalRequest&) { return Result(IDOK); });
  ShowMessage("TESSERA THUMBNAILS - Gallery Mailer V 1.0");
  EXPECT_EQ(answerer.requests.at(0).caption, Application().Title());
}

TEST(FormLife, ClosingHidesUnlessOnCloseSaysNo) {
  TForm form;
  form.Show();
  EXPECT_TRUE(form.Visible());
  TCloseAction next = caNone;
  form.OnClose = [&](TObject*, TCloseAction& action) { action = next; };
  form.Close();
  EXPECT_TRUE(form.Visible());
  next = caHide;
  form.Close();
  EXPECT_FALSE(form.Visible());
  EXPECT_FALSE(Application().Terminated());
}

TEST(FormLife, ClosingTheMainFormEndsTheProgram) {
  auto* form = CreateForm<TForm>();
  int created = 0;
  EXPECT_EQ(MainForm(), form);
  form->OnCreate = [&](TObject*) { ++created; };
  form->DoCreate();
  EXPECT_EQ(created, 1);
  form->Show();
  form->Close();
  EXPECT_TRUE(Application().Terminated());
  Application().ResetTerminated();
  delete form;
  EXPECT_EQ(MainForm(), nullptr);
}

TEST(FormLife, StylesAndClientSizeWithAMenu) {
  TForm form;
  auto* menu = new TMainMenu(&form);
  auto* file = new TMenuItem(&form);
  file->SetCaption("File");
  menu->Items()->Add(file);
  form.SetMenu(menu);
  form.SetBorderStyle(bsToolWindow);
  form.SetBorderIcons(biMinimize);
  form.SetFormStyle(fsStayOnTop);
  form.SetClientWidth(625);
  form.SetClientHeight(425);
  EXPECT_EQ(form.ClientWidth(), 625);
  EXPECT_EQ(form.ClientHeight(), 425);
  EXPECT_GT(form.Height(), 425) << "the menu bar sits above the client area";
  form.SetPosition(poScreenCenter);
  form.Show();
  EXPECT_TRUE(form.Visible());
  EXPECT_EQ(form.ClientHeight(), 425);
}

TEST(FormLife, EveryFormOpensWithItsWholeFrameOnTheScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  TForm main_window;  // framed like the others, it tells their frames before they are drawn
  main_window.SetPosition(poScreenCenter);
  main_window.Show();
  const struct {
    const char* where;
    TPosition position;
    QPoint designed;
    QSize client;
  } cases[] = {
      {"designed at the top left corner", poDesigned, {0, 0}, {460, 320}},
      {"designed above and left of the screen", poDesigned, {-80, -60}, {300, 200}},
      {"designed past the bottom right corner", poDesigned, {screen.right() - 100, screen.bottom() - 50}, {300, 200}},
      {"centred", poScreenCenter, {0, 0}, {300, 200}},
      {"larger than the screen", poScreenCenter, {0, 0}, {screen.width() + 200, screen.height() + 200}},
  };
  for (const auto& c : cases) {
    TForm form;
    form.SetCaption("Control");
    form.SetPosition(c.position);
    form.SetBounds(c.designed.x(), c.designed.y(), c.client.width(), c.client.height());
    form.Show();
    const QRect frame = form.Widget()->frameGeometry();
    const QRect client = form.Widget()->geometry();
    ASSERT_GT(client.top(), frame.top()) << "the platform draws no frame";
    EXPECT_EQ(frame.topLeft(), QPoint(form.Left(), form.Top())) << c.where;
    if (frame.width() <= screen.width()) {
      EXPECT_TRUE(screen.contains(frame)) << c.where << ": frame " << frame.x() << "," << frame.y() << " "
                                          << frame.width() << "x" << frame.height();
    } else {
      EXPECT_EQ(frame.topLeft(), screen.topLeft()) << c.where << ": the title bar stays on the screen";
    }
    if (c.position == poDesigned && screen.contains(QRect(c.designed, frame.size())))
      EXPECT_EQ(frame.topLeft(), c.designed) << c.where << ": a window on the screen stays where it was put";
    if (c.position == poScreenCenter && frame.width() <= screen.width())
      EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 1) << c.where;
  }
}

TEST(Menus, RadioItemsOfAGroupUncheckEachOtherAndClicksLeaveMarksAlone) {
  TForm form;
  auto* language = new TMenuItem(&form);
  auto* english = new TMenuItem(&form);
  auto* german = new TMenuItem(&form);
  auto* sound = new TMenuItem(&form);
  for (auto* item : {english, german}) {
    item->SetRadioItem(true);
    item->SetGroupIndex(1);
    language->Add(item);
  }
  language->Add(sound);
  german->SetChecked(true);
  english->SetChecked(true);
  EXPECT_FALSE(german->Checked());
  sound->SetChecked(true);
  EXPECT_TRUE(english->Checked()) << "an item of another kind leaves the group alone";
  int clicks = 0;
  sound->OnClick = [&](TObject*) { ++clicks; };
  sound->Click();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(sound->Checked());
  EXPECT_EQ(language->Count(), 3);
  delete english;
  EXPECT_EQ(language->Count(), 2);
  EXPECT_EQ(language->Items(0), german);
}

namespace {

// A form that counts how often it is freed.
class CountedForm : public TForm {
 public:
  CountedForm(TComponent* owner, int& frees) : TForm(owner), frees_(frees) {}
  ~CountedForm() override { ++frees_; }

 private:
  int& frees_;
};

}  // namespace

TEST(FormModal, OnCloseDecidesWhetherTheModalFormGoes) {
  // caNone keeps the form up and asks again; caFree frees it once the
  // call has returned and the messages have run.
  int frees = 0;
  auto* form = new CountedForm(nullptr, frees);
  std::vector<TCloseAction> actions = {caNone, caFree};
  form->OnClose = [&](TObject*, TCloseAction& action) {
    action = actions.front();
    actions.erase(actions.begin());
  };
  int round = 0;
  AnswererScope answerer([&](const TModalRequest&) { return Result(++round == 1 ? mrNo : mrOk); });
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_EQ(answerer.requests.size(), 2u);
  EXPECT_TRUE(actions.empty());
  EXPECT_EQ(frees, 0) << "the caller may still read the form";
  EXPECT_FALSE(form->Visible());
  Application().ProcessMessages();
  EXPECT_EQ(frees, 1);
}

TEST(FormModal, TheRealModalLoopGoesOnWhileOnCloseSaysNo) {
  TForm form;
  form.SetBounds(0, 0, 200, 100);
  HWND window = AllocateHiddenWindow([&](TMessage& m) { form.SetModalResult(static_cast<TModalResult>(m.WParam)); });
  int closes = 0;
  form.OnClose = [&](TObject*, TCloseAction& action) {
    if (++closes == 1) {
      action = caNone;
      PostMessage(window, WM_USER, mrYes, 0);  // the user's second try
    }
  };
  PostMessage(window, WM_USER, mrNo, 0);
  EXPECT_EQ(form.ShowModal(), mrYes);
  EXPECT_EQ(closes, 2);
  EXPECT_FALSE(form.Visible());
  ReleaseHiddenWindow(window);
}

TEST(FormModal, AFailureWhileShowingLeavesTheFormHiddenAndModeless) {
  TForm form;
  form.SetBounds(0, 0, 200, 100);
  form.OnShow = [](TObject*) { throw Exception("no pictures"); };
  EXPECT_THROW(form.ShowModal(), Exception);
  EXPECT_FALSE(form.Visible());
  EXPECT_FALSE(form.Widget()->isVisible());
  EXPECT_EQ(form.Widget()->windowModality(), Qt::NonModal);
  // Not left thinking it is still modal: Close hides as usual.
  form.OnShow = nullptr;
  form.Show();
  form.Close();
  EXPECT_FALSE(form.Visible());
}

TEST(FormLife, AFormClosedToBeFreedIsFreedOnceEvenWhenItsOwnerGoesFirst) {
  int frees = 0;
  auto* owner = new TForm;
  auto* form = new CountedForm(owner, frees);
  form->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
  form->Show();
  form->Close();
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(owner->ComponentCount(), 1);
  delete owner;
  EXPECT_EQ(frees, 1);
  Application().ProcessMessages();
  EXPECT_EQ(frees, 1);

  // Alone, it is freed by the message loop and leaves its owner's list.
  TForm other_owner;
  form = new CountedForm(&other_owner, frees);
  form->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
  form->Close();
  Application().ProcessMessages();
  EXPECT_EQ(frees, 2);
  EXPECT_EQ(other_owner.ComponentCount(), 0);
}

// A form with a popup parent is transient for it while the parent is shown,
// so the window manager keeps it above; showing a shown form again brings
// it to the front without a second OnShow.
TEST(FormLife, APopupParentOwnsTheFormWhileItIsShown) {
  TForm main;
  TForm tool;
  tool.SetBorderStyle(bsToolWindow);
  tool.SetPopupParent(&main);
  EXPECT_EQ(tool.PopupParent(), &main);
  int shown = 0;
  tool.OnShow = [&](TObject*) { ++shown; };
  main.Show();
  tool.Show();
  ASSERT_NE(tool.Widget()->windowHandle(), nullptr);
  EXPECT_EQ(tool.Widget()->windowHandle()->transientParent(), main.Widget()->windowHandle());
  tool.Show();
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(tool.Visible());

  tool.Hide();
  main.Hide();
  tool.Show();  // nothing of the parent's is on the screen to stay above
  EXPECT_EQ(tool.Widget()->windowHandle()->transientParent(), nullptr);
  EXPECT_EQ(shown, 2);
  tool.Hide();

  // Without a popup parent, a window that Qt parents (a dialog of the
  // window on top) keeps the owner Qt gives it.
  main.Show();
  TForm dialog;
  dialog.Widget()->setParent(main.Widget(), Qt::Dialog);
  dialog.Show();
  EXPECT_EQ(dialog.Widget()->windowHandle()->transientParent(), main.Widget()->windowHandle());
  dialog.Hide();
  main.Hide();
}

// Staying on top changes on a shown form in place, and a suspension takes
// it from every form that stays on top until it ends, the others untouched.
TEST(FormLife, StayingOnTopChangesInPlaceAndCanBeSuspended) {
  const auto on_top = [](const TForm& form) {
    return form.Widget()->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
  };
  TForm above;
  above.SetFormStyle(fsStayOnTop);
  TForm plain;
  above.Show();
  plain.Show();
  QWindow* window = above.Widget()->windowHandle();
  ASSERT_TRUE(on_top(above));
  above.SetFormStyle(fsNormal);
  EXPECT_FALSE(on_top(above));
  EXPECT_TRUE(above.Visible());
  EXPECT_EQ(above.Widget()->windowHandle(), window) << "the window was made anew";
  above.SetFormStyle(fsStayOnTop);
  EXPECT_TRUE(on_top(above));

  SetStayOnTopSuspended(true);
  EXPECT_FALSE(on_top(above));
  EXPECT_EQ(above.FormStyle(), fsStayOnTop);
  EXPECT_TRUE(above.Visible());
  TForm later;  // made during the suspension
  later.SetFormStyle(fsStayOnTop);
  later.Show();
  EXPECT_FALSE(on_top(later));
  SetStayOnTopSuspended(false);
  EXPECT_TRUE(on_top(above));
  EXPECT_TRUE(on_top(later));
  EXPECT_FALSE(on_top(plain));
  for (TForm* form : {&above, &plain, &later}) form->Hide();
}

// Hiding the active form gives the activation back to the form the user was
// in before it, even after another form took it meanwhile (as the window
// manager hands it to any window); a form shown since keeps it, and hiding
// a form that is not active moves nothing.
TEST(FormLife, HidingTheActiveFormHandsTheActivationBackToTheFormBefore) {
  TForm start, main, dialog, notice;
  const auto activate = [](TForm& form) {
    form.Widget()->activateWindow();
    return QTest::qWaitForWindowActive(form.Widget());
  };
  start.Show();
  main.Show();
  ASSERT_TRUE(activate(main));
  dialog.Show();
  ASSERT_TRUE(activate(dialog));
  dialog.Hide();
  ASSERT_TRUE(activate(start));  // the window manager's pick
  EXPECT_TRUE(QTest::qWaitForWindowActive(main.Widget()));

  dialog.Show();
  ASSERT_TRUE(activate(dialog));
  dialog.Hide();
  notice.Show();
  ASSERT_TRUE(activate(notice));
  QTest::qWait(50);
  EXPECT_TRUE(notice.Widget()->isActiveWindow());

  dialog.Show();
  ASSERT_TRUE(activate(main));
  dialog.Hide();
  QTest::qWait(50);
  EXPECT_TRUE(main.Widget()->isActiveWindow());
  for (TForm* form : {&notice, &main, &start}) form->Hide();
}

// The window manager gives the keyboard to a window of its choice when the
// window that had it goes: that first pick goes back to the form in front.
// Every other activation is the user's switch and stands, however long
// after a hide it comes, and also right after one once they typed.
TEST(FormLife, OnlyTheWindowManagersPickAfterAHideGivesTheActivationBack) {
  struct Case {
    const char* name;
    bool hide;
    bool key_since;
    int later_ms;
    bool handed_back;
  };
  const Case cases[] = {
      {"a switch with no hide before it", false, false, 0, false},
      {"the pick right after a hide", true, false, 0, true},
      {"a switch after a key press since the hide", true, true, 0, false},
      {"a switch a while after the hide", true, false, 1200, false},
  };
  const auto activate = [](QWidget* window) {
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TForm start, main;
    QWidget notice;  // any window of the program, a message box too
    start.Show();
    main.Show();
    ASSERT_TRUE(activate(main.Widget()));
    if (c.hide) {
      notice.show();
      ASSERT_TRUE(activate(&notice));
      notice.hide();
    }
    if (c.key_since) QTest::keyClick(main.Widget(), Qt::Key_Shift);
    QTest::qWait(c.later_ms);
    ASSERT_TRUE(activate(start.Widget()));
    if (c.handed_back) {
      EXPECT_TRUE(QTest::qWaitForWindowActive(main.Widget()));
      EXPECT_EQ(DialogOwner(), main.Widget());
    } else {
      QTest::qWait(300);
      EXPECT_TRUE(start.Widget()->isActiveWindow());
      EXPECT_EQ(DialogOwner(), start.Widget()) << "the window switched to is not the one in front";
    }
    start.Hide();
    main.Hide();
  }
}

// Showing a minimised form brings it back as it was.
TEST(FormLife, ShowingAMinimisedFormRestoresIt) {
  TForm form;
  form.Show();
  form.Widget()->showMinimized();
  ASSERT_TRUE(form.Widget()->isMinimized());
  form.Show();
  EXPECT_FALSE(form.Widget()->isMinimized());
  EXPECT_TRUE(form.Visible());
  form.Hide();
}
