// The builder's dialogs by the keyboard: Escape closes a dialog and puts
// back what it held when it opened, Enter confirms where it has an OK, and
// every opening has the keyboard in the dialog's first field.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <functional>
#include <string>

#include "gallery/common/build_state.h"
#include "gallery/common/html_color.h"
#include "gallery/windows/background_dialog.h"
#include "gallery/windows/copyright_dialog.h"
#include "gallery/windows/font_dialog.h"
#include "gallery/windows/head_editor.h"
#include "gallery/windows/limits_dialog.h"
#include "gallery/windows/main_window.h"
#include "tests/gallery/gallery_window_fixture.h"
#include "tests/gallery/test_pictures.h"
#include "tests/platform/forms/user_input.h"

namespace {

using DialogKeys = GalleryWindows;

// A dialog as the main window opens it, what the user changes in it, and
// what the gallery takes from it and from the main window.
struct DialogCase {
  const char* name;
  std::function<TForm*()> open;
  std::function<void()> change;
  std::function<std::string()> state;
  TControl* (*first_field)();  // where the keyboard is on every opening
  bool enter_confirms;         // else Return belongs to the field (a line break)
};

std::string Texts(std::initializer_list<TControl*> controls) {
  std::string all;
  for (TControl* control : controls) all += control->Text() + "|";
  return all;
}

std::vector<DialogCase> Cases(const std::string& sky) {
  TForm1& f = *Form1;
  return {
      {"limits", [&f] { f.Label51Click(nullptr); return static_cast<TForm*>(Form11); },
       [] {
         Form11->Edit1->SetText("800");
         Form11->Edit2->SetText("1000");
         Form11->Edit3->SetText("300");
       },
       [&f] { return Texts({Form11->Edit1, Form11->Edit2, Form11->Edit3, f.Edit22, f.Edit23, f.Edit24, f.Edit19}); },
       []() -> TControl* { return Form11->Edit1; }, true},
      {"fonts and colours", [&f] { f.Image21Click(nullptr); return static_cast<TForm*>(Form7); },
       [] {
         Form7->ComboBox1->SetItemIndex(3);
         Form7->ComboBox1Change(nullptr);
         Form7->Edit1->SetText("30");
         Form7->UpDown2->ClickButton(btNext);
         Form7->TextColor = clRed;
         Form7->ShowValuesInForce();
       },
       [] {
         return Texts({Form7->ComboBox1, Form7->Edit1, Form7->Edit2, Form7->Edit3, Form7->Edit4, Form7->Edit5}) +
                ColorToHtml(Form7->TextColor) + ColorToHtml(Form7->Memo1->Font().Color()) + Form7->FontInForce();
       },
       []() -> TControl* { return Form7->ComboBox1; }, true},
      {"head editor", [&f] { f.Image51Click(nullptr); return static_cast<TForm*>(Form14); },
       [] { Form14->Memo1->SetText("<head><title>typed</title></head>"); }, [] { return HtmlHead; },
       []() -> TControl* { return Form14->Memo1; }, false},
      {"background", [&f] { f.Image22Click(nullptr); return static_cast<TForm*>(Form6); },
       [sky] {
         Form6->Image1->Picture().LoadFromFile(sky);
         Form6->Label1->SetCaption(sky);
       },
       [] {
         return Form6->Label1->Caption() + "|" + std::to_string(Form6->Image1->Picture().Width());
       },
       []() -> TControl* { return Form6->BitBtn3; }, true},
      {"copyright", [&f] { f.Image23Click(nullptr); return static_cast<TForm*>(Form9); },
       [] { Form9->Edit1->SetText("(c) typed"); }, [] { return Form9->Edit1->Text(); },
       []() -> TControl* { return Form9->Edit1; }, true},
  };
}

TEST_F(DialogKeys, EscapePutsBackWhatTheDialogOpenedWith) {
  WriteTestJpeg(dir.File("sky.jpg"), 30, 20);
  for (const DialogCase& c : Cases(dir.File("sky.jpg"))) {
    SCOPED_TRACE(c.name);
    const std::string before = c.state();
    TForm* dialog = c.open();
    c.change();
    UserKeyIn(*dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->Visible());
    EXPECT_EQ(c.state(), before);
    // The close box the same.
    c.open();
    c.change();
    dialog->Close();
    EXPECT_FALSE(dialog->Visible());
    EXPECT_EQ(c.state(), before);
  }
}

TEST_F(DialogKeys, EnterConfirmsWhereTheDialogHasAnOk) {
  WriteTestJpeg(dir.File("sky.jpg"), 30, 20);
  for (const DialogCase& c : Cases(dir.File("sky.jpg"))) {
    SCOPED_TRACE(c.name);
    const std::string before = c.state();
    TForm* dialog = c.open();
    c.change();
    UserKeyIn(*dialog, Qt::Key_Return);
    if (c.enter_confirms) {
      EXPECT_FALSE(dialog->Visible());
      const std::string confirmed = c.state();
      EXPECT_NE(confirmed, before);
      // What was confirmed is what the next opening starts from and keeps.
      c.open();
      UserKeyIn(*dialog, Qt::Key_Escape);
      EXPECT_EQ(c.state(), confirmed);
    } else {
      EXPECT_TRUE(dialog->Visible()) << "Return is a line break in the field";
      dialog->Hide();
    }
  }
  // The limits reach the main window with OK alone.
  EXPECT_EQ(Form1->Edit22->Text(), "800");
  EXPECT_EQ(Form1->Edit23->Text(), "1000");
  EXPECT_EQ(Form1->Edit24->Text(), "300");
  EXPECT_EQ(Form1->Edit19->Text(), "800");
}

// Opens the dialog from the active main window, as on a desktop, and waits
// until it is active.
TForm* OpenFromMainWindow(const DialogCase& c) {
  if (!UserActivate(*Form1)) return nullptr;
  TForm* dialog = c.open();
  return UserActivate(*dialog) ? dialog : nullptr;
}

// Opened again after the keyboard was moved on to a button, the dialog has
// it in its first field again, and what is typed lands there.
TEST_F(DialogKeys, EveryOpeningHasTheKeyboardInTheFirstField) {
  WriteTestJpeg(dir.File("sky.jpg"), 30, 20);
  for (const DialogCase& c : Cases(dir.File("sky.jpg"))) {
    SCOPED_TRACE(c.name);
    for (int opening = 1; opening <= 2; ++opening) {
      TForm* dialog = OpenFromMainWindow(c);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(QApplication::focusWidget(), c.first_field()->Widget()) << "opening " << opening;
      TControl& field = *c.first_field();
      if (opening == 2 && !field.Widget()->inherits("QPushButton")) {
        field.SetText("");
        QTest::keyClicks(QApplication::focusWidget(), "7");
        EXPECT_EQ(field.Text(), "7");
      }
      // The user moves on to the dialog's first button.
      QList<QWidget*> buttons;
      for (QWidget* w : dialog->Widget()->findChildren<QWidget*>())
        if (w->inherits("QPushButton")) buttons.push_back(w);
      ASSERT_FALSE(buttons.empty());
      buttons.front()->setFocus();
      dialog->Hide();
    }
  }
  Form1->Hide();
}

}  // namespace
