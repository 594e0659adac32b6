/*
 * Tests hidden windows. Posted messages wait in a queue until ProcessMessages and arrive in
 * posting order, even across windows. A released window drops its pending messages and refuses new
 * ones, and a handler may release its own window. Messages posted from another thread are handled
 * on the thread that processes the queue. LoggingWindow records each delivery together with the
 * handle of the window that got it.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/messages/application.h"
#include "platform/messages/hidden_window.h"

namespace {

struct Received {
  HWND window;
  unsigned msg;
  std::uintptr_t wparam;
  std::intptr_t lparam;
  // The defaulted comparison lets EXPECT_EQ compare whole logs field by field.
  bool operator==(const Received&) const = default;
};

// A window that notes every message it gets into a shared log.
HWND LoggingWindow(std::vector<Received>& log, HWND* self) {
  // The handle is known only once AllocateHiddenWindow returns, so it is read through `self`. The
  // caller stores it before any message is processed.
  return AllocateHiddenWindow([&log, self](TMessage& m) { log.push_back({*self, m.Msg, m.WParam, m.LParam}); });
}

}  // namespace

TEST(HiddenWindow, MessagesArriveFirstInFirstOutAcrossWindows) {
  std::vector<Received> log;
  HWND a = 0, b = 0;
  a = LoggingWindow(log, &a);
  b = LoggingWindow(log, &b);
  ASSERT_NE(a, 0u);
  ASSERT_NE(a, b);
  EXPECT_TRUE(PostMessage(a, WM_USER + 1, 10, -1));
  EXPECT_TRUE(PostMessage(b, WM_USER + 2, 20, -2));
  EXPECT_TRUE(PostMessage(a, WM_USER + 3, 30, -3));
  EXPECT_TRUE(log.empty()) << "posting must not deliver at once";
  Application().ProcessMessages();
  // WM_USER is 1024, so the three posts arrive as 1025, 1026 and 1027.
  EXPECT_EQ(log, (std::vector<Received>{{a, 1025, 10, -1}, {b, 1026, 20, -2}, {a, 1027, 30, -3}}));
  ReleaseHiddenWindow(a);
  ReleaseHiddenWindow(b);
}

TEST(HiddenWindow, PendingMessagesDieWithTheirWindow) {
  std::vector<Received> log;
  HWND a = 0, b = 0;
  a = LoggingWindow(log, &a);
  b = LoggingWindow(log, &b);
  PostMessage(a, 1, 0, 0);
  PostMessage(b, 2, 0, 0);
  ReleaseHiddenWindow(a);
  EXPECT_FALSE(PostMessage(a, 3, 0, 0)) << "a freed window takes no messages";
  Application().ProcessMessages();
  EXPECT_EQ(log, (std::vector<Received>{{b, 2, 0, 0}}));
  ReleaseHiddenWindow(b);
  ReleaseHiddenWindow(b);  // a second release is harmless
}

TEST(HiddenWindow, AWindowMayFreeItselfInItsHandler) {
  int handled = 0;
  HWND self = 0;
  self = AllocateHiddenWindow([&](TMessage&) {
    ++handled;
    ReleaseHiddenWindow(self);
  });
  PostMessage(self, 1, 0, 0);
  PostMessage(self, 2, 0, 0);
  Application().ProcessMessages();
  // The second message was still pending when the window freed itself, so it was dropped.
  EXPECT_EQ(handled, 1);
}

TEST(HiddenWindow, MessagesPostedFromAnotherThreadArriveOnTheWindowsThread) {
  std::vector<std::thread::id> seen;
  HWND window = AllocateHiddenWindow([&](TMessage&) { seen.push_back(std::this_thread::get_id()); });
  std::thread worker([window] {
    for (int i = 0; i < 3; ++i) PostMessage(window, WM_USER, i, 0);
  });
  worker.join();
  Application().ProcessMessages();
  // Three entries, each the id of this thread, even though the worker did every post.
  EXPECT_EQ(seen, std::vector<std::thread::id>(3, std::this_thread::get_id()));
  ReleaseHiddenWindow(window);
}
