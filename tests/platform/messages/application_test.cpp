/*
 * Tests the application's message loop. An exception thrown in a hidden-window handler goes to
 * OnException and the loop carries on; Run returns once a handler calls Terminate. ShowException
 * hands text and title to the exception box, and report text gains closing punctuation.
 * ReportCatcher hooks OnException for one test and unhooks it in its destructor, because the
 * application object is shared by the whole test program. For the same reason, tests that
 * terminate reset the flag before they end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/exceptions.h"
#include "platform/messages/application.h"
#include "platform/messages/hidden_window.h"

namespace {

// Catches what the application object would report, for the test's length.
class ReportCatcher {
 public:
  ReportCatcher() {
    // The handler keeps `this`, so the destructor must clear it before the catcher goes away.
    Application().OnException = [this](TObject*, const std::exception& e) { reports.push_back(e.what()); };
  }
  ~ReportCatcher() { Application().OnException = nullptr; }
  std::vector<std::string> reports;
};

}  // namespace

TEST(ApplicationLoop, AnExceptionInAHandlerIsReportedAndTheLoopGoesOn) {
  ReportCatcher catcher;
  std::vector<unsigned> handled;
  HWND window = AllocateHiddenWindow([&](TMessage& m) {
    handled.push_back(m.Msg);
    if (m.Msg == 1) throw EConvertError("'x' is not a valid integer value");
    if (m.Msg == 2) throw std::runtime_error("plain failure");
  });
  // All three are queued before processing starts. Message 3 being handled shows the loop went on
  // after both throws.
  for (unsigned msg : {1u, 2u, 3u}) PostMessage(window, msg, 0, 0);
  Application().ProcessMessages();
  EXPECT_EQ(handled, (std::vector<unsigned>{1, 2, 3}));
  // Both exception kinds, the platform's own and a plain std::exception, reach the handler with
  // their what() text.
  EXPECT_EQ(catcher.reports, (std::vector<std::string>{"'x' is not a valid integer value", "plain failure"}));
  ReleaseHiddenWindow(window);
}

TEST(ApplicationLoop, RunEndsWhenAHandlerTerminates) {
  int handled = 0;
  HWND window = AllocateHiddenWindow([&](TMessage& m) {
    ++handled;
    if (m.Msg == 2) Application().Terminate();
  });
  PostMessage(window, 1, 0, 0);
  PostMessage(window, 2, 0, 0);
  Application().Run();
  EXPECT_TRUE(Application().Terminated());
  EXPECT_EQ(handled, 2);
  // Terminated stays set on the shared application. Without this reset, a later Run or PumpedWait
  // would end at once.
  Application().ResetTerminated();
  ReleaseHiddenWindow(window);
}

TEST(ApplicationLoop, ShowExceptionGivesTheBoxTheMessageAndTitle) {
  std::string text, title;
  // The previous box is saved and restored before the checks, so the lambda holding this test's
  // locals is not left installed.
  const auto before = Application().ExceptionBox();
  Application().SetExceptionBox([&](const std::string& t, const std::string& c) { text = t, title = c; });
  Application().ShowException(EInOutError("File not found", 2));
  Application().SetExceptionBox(before);
  EXPECT_EQ(text, "File not found.");
  EXPECT_EQ(title, Application().Title());
}

TEST(ApplicationLoop, ReportTextEndsInPunctuation) {
  struct Case {
    const char* message;
    const char* text;
  } cases[] = {{"Disk full", "Disk full."}, {"Done.", "Done."}, {"Stop!", "Stop!"}, {"", ""},
               {"Error 10061", "Error 10061."}, {"What?", "What?"}};
  for (const auto& c : cases) EXPECT_EQ(ExceptionReportText(c.message), c.text) << c.message;
}
