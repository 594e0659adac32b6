#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <csignal>
#include <cstdlib>

#include "platform/core/files.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/forms/message_box.h"
#include "platform/forms/qt_translation.h"
#include "platform/messages/application.h"
#include "platform/messages/termination_signals.h"
#include "tests/support/temp_dir.h"

// The real message boxes and dialogs, without an answerer: a zero timer
// acts on the window once it is up, as the user would.
namespace {

template <class W>
W* ShownWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<W*>(w); window && window->isVisible()) return window;
  return nullptr;
}

struct Seen {
  bool shown = false;
  QWidget* parent = nullptr;
  bool on_top = false;
  bool modal = false;
  QString yes_text;
};

// Opens a question box, notes how it stands, and answers it with Yes.
Seen AskAndLook(int* result) {
  Seen seen;
  QTimer::singleShot(0, [&seen] {
    QMessageBox* box = ShownWindow<QMessageBox>();
    if (!box) return;
    seen = {true, box->parentWidget(), bool(box->windowFlags() & Qt::WindowStaysOnTopHint), box->isModal(),
            box->button(QMessageBox::Yes)->text()};
    box->button(QMessageBox::Yes)->click();
  });
  *result = MessageBox("Save?", "Question", MB_YESNO);
  return seen;
}

}  // namespace

// A box opened just after a window was hidden (a progress window, a
// question) belongs to the visible window on top, above it, not to the
// hidden one, under which it would open out of sight.
TEST(ModalWindows, BoxesBelongToTheVisibleWindowOnTop) {
  TForm start, main, progress;
  main.SetFormStyle(fsStayOnTop);
  progress.SetFormStyle(fsStayOnTop);
  start.Show();
  main.Show();
  progress.Show();
  progress.Hide();
  int result = 0;
  Seen seen = AskAndLook(&result);
  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(result, IDYES);
  EXPECT_EQ(seen.parent, main.Widget());
  EXPECT_TRUE(seen.on_top) << "above a window that stays on top";
  EXPECT_TRUE(seen.modal);

  // Back on the start screen, boxes belong to it.
  main.Hide();
  seen = AskAndLook(&result);
  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(seen.parent, start.Widget());
  EXPECT_FALSE(seen.on_top);

  // So do the file dialogs.
  main.Show();
  QWidget* dialog_parent = nullptr;
  QTimer::singleShot(0, [&] {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->isVisible() && window->windowTitle() == "Open") {
        dialog_parent = window->parentWidget();
        window->close();
      }
  });
  TOpenDialog open;
  EXPECT_FALSE(open.Execute());
  EXPECT_EQ(dialog_parent, main.Widget());
  QTimer::singleShot(0, [&] {
    if (QFileDialog* dialog = ShownWindow<QFileDialog>()) {
      dialog_parent = dialog->parentWidget();
      dialog->reject();
    }
  });
  dialog_parent = nullptr;
  TSaveDialog save;
  EXPECT_FALSE(save.Execute());
  EXPECT_EQ(dialog_parent, main.Widget());
  main.Hide();
  start.Hide();
}

// A name typed without the program's extension is written with it: Save As
// asks about that file ("No" keeps the dialog open and the file as it was),
// even where the typed name has an extension of its own.
TEST(ModalWindows, SaveAsAsksAboutTheFileTheProgramWillWrite) {
  testing_support::TempDir dir;
  WriteFileBytes(dir.File("album.v2.pdf"), "old");
  TSaveDialog save;
  save.InitialDir = dir.Path().string();
  save.DefaultExt = "pdf";
  save.Options = ofOverwritePrompt;
  save.NameToWrite = [](const std::string& chosen) {
    return chosen.find(".pdf") == std::string::npos ? chosen + ".pdf" : chosen;
  };
  QStringList questions;
  // Types the name and accepts it; the overwrite question is answered with
  // `reply` from inside the accept. Returns whether the dialog stayed open.
  const auto type_and_accept = [&](const QString& name, QMessageBox::StandardButton reply) {
    QFileDialog* dialog = ShownWindow<QFileDialog>();
    if (!dialog) return false;
    dialog->selectFile(name);
    QTimer::singleShot(0, [&questions, reply] {
      if (QMessageBox* box = ShownWindow<QMessageBox>()) {
        questions << box->text();
        box->button(reply)->click();
      }
    });
    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);  // as Return in the name field
    return dialog->isVisible();
  };
  bool stayed_open_on_no = false;
  QTimer::singleShot(0, [&] {
    stayed_open_on_no = type_and_accept("album.v2", QMessageBox::No);
    type_and_accept("album.v2", QMessageBox::Yes);
  });
  ASSERT_TRUE(save.Execute());
  EXPECT_TRUE(stayed_open_on_no);
  ASSERT_EQ(questions.size(), 2);
  EXPECT_TRUE(questions[0].startsWith("album.v2.pdf")) << questions[0].toStdString();
  EXPECT_EQ(save.FileName, dir.File("album.v2.pdf"));
  EXPECT_EQ(ReadFileBytes(dir.File("album.v2.pdf")), "old");

  // A new name is taken at once, with the program's extension.
  questions.clear();
  QTimer::singleShot(0, [&] { type_and_accept("neu", QMessageBox::Yes); });
  ASSERT_TRUE(save.Execute());
  EXPECT_TRUE(questions.isEmpty());
  EXPECT_EQ(save.FileName, dir.File("neu.pdf"));
}

// The window manager draws an icon and three buttons beside the title
// (about 115 pixels in openbox's default theme): a box with a short message
// still shows its whole title there.
TEST(ModalWindows, BoxesAreWideEnoughForTheirWholeTitle) {
  const struct {
    const char* text;
    const char* caption;
  } cases[] = {{"Account be added", "Mailorix"}, {"Saved.", "Edit / New Accounts"}};
  for (const auto& c : cases) {
    int room = -1;
    QTimer::singleShot(0, [&room] {
      QMessageBox* box = ShownWindow<QMessageBox>();
      if (!box) return;
      QFont bold = box->font();
      bold.setBold(true);
      room = box->width() - QFontMetrics(bold).horizontalAdvance(box->windowTitle());
      box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(MessageBox(c.text, c.caption, MB_OK), IDOK);
    EXPECT_GE(room, 120) << c.caption;
  }
}

// Qt's own modal loop gives up at once, for good, once anything asked Qt's
// application to quit, which the program's own loop never undoes: boxes and
// dialogs wait in the program's loop instead. (In a child process: the
// request stays for the rest of the process.)
TEST(ModalWindows, BoxesStillWaitAfterAQuitRequest) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::processEvents();
        int result = 0;
        const Seen seen = AskAndLook(&result);
        std::exit(seen.shown && result == IDYES ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// A termination signal ends the program at once, an open box included.
TEST(ModalWindows, ATerminationSignalClosesAnOpenBox) {
  EndOnTerminationSignals();
  bool shown = false;
  QTimer::singleShot(0, [&shown] {
    shown = ShownWindow<QMessageBox>() != nullptr;
    std::raise(SIGTERM);
  });
  MessageBox("Gallery complete!", "Mosaikum", MB_OK);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(Application().Terminated());
  EXPECT_EQ(ShownWindow<QMessageBox>(), nullptr);
  // A box asked for after that does not wait either.
  EXPECT_EQ(MessageBox("Save?", "Question", MB_YESNO), IDNO);
  Application().ResetTerminated();
}

// While German is chosen, Qt's standard buttons speak German.
TEST(ModalWindows, StandardButtonsFollowTheLanguage) {
  if (!SetQtLanguage("de")) GTEST_SKIP() << "Qt's translations (qt6-translations-l10n) are not installed";
  int result = 0;
  TForm window;
  window.Show();
  Seen seen = AskAndLook(&result);
  EXPECT_EQ(seen.yes_text.remove('&'), "Ja");
  SetQtLanguage("en");
  seen = AskAndLook(&result);
  EXPECT_EQ(seen.yes_text.remove('&'), "Yes");
  window.Hide();
}
