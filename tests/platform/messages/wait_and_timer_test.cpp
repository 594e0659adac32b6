/*
 * Tests PumpedWait and TTimer. PumpedWait processes messages until its predicate holds, the
 * time-out in milliseconds runs out, or the application terminates, and its TWaitResult says
 * which. TTimer fires OnTimer from that same loop. A flag set on another thread is seen promptly
 * only when that thread calls WakeMessageLoop. The timer tests cover disabling from inside the
 * handler, ticking while posted messages never run out, and ownership by a TComponent.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/messages/application.h"
#include "platform/messages/event_loop.h"
#include "platform/messages/hidden_window.h"
#include "platform/messages/pumped_wait.h"
#include "platform/messages/timer.h"

using namespace std::chrono;

TEST(PumpedWait, EndsWhenAMessageHandlerSetsTheFlag) {
  bool done = false;
  HWND window = AllocateHiddenWindow([&](TMessage&) { done = true; });
  PostMessage(window, WM_USER, 0, 0);
  // The flag is set by the handler, which runs only while PumpedWait is pumping.
  EXPECT_EQ(PumpedWait([&] { return done; }, 5000), TWaitResult::wrDone);
  ReleaseHiddenWindow(window);
}

TEST(PumpedWait, TimesOutWithoutTheFlag) {
  auto start = steady_clock::now();
  EXPECT_EQ(PumpedWait([] { return false; }, 50), TWaitResult::wrTimedOut);
  auto waited = duration_cast<milliseconds>(steady_clock::now() - start).count();
  // 49 rather than 50 allows for duration_cast dropping a fraction of a millisecond.
  EXPECT_GE(waited, 49);
  EXPECT_LT(waited, 3000);
}

TEST(PumpedWait, WakesForAFlagSetOnAnotherThread) {
  std::atomic<bool> done = false;
  std::thread worker([&] {
    std::this_thread::sleep_for(milliseconds(20));
    done = true;
    WakeMessageLoop();
  });
  // Without the wake-up this would sit until the time-out and fail.
  auto start = steady_clock::now();
  EXPECT_EQ(PumpedWait([&] { return done.load(); }, 20000), TWaitResult::wrDone);
  // Far below the 20000 ms time-out, so the wait ended because of the wake-up.
  EXPECT_LT(steady_clock::now() - start, seconds(10));
  worker.join();
}

TEST(PumpedWait, EndsWhenTheApplicationTerminates) {
  HWND window = AllocateHiddenWindow([](TMessage&) { Application().Terminate(); });
  PostMessage(window, WM_USER, 0, 0);
  // Even with a time-out of 0, the pending message is handled and termination is reported rather
  // than a time-out.
  EXPECT_EQ(PumpedWait([] { return false; }, 0), TWaitResult::wrTerminated);
  // Clears the shared Terminated state for the tests that follow.
  Application().ResetTerminated();
  ReleaseHiddenWindow(window);
}

TEST(Timer, FiresWhileTheLoopRunsAndStopsWhenDisabled) {
  TTimer timer;
  timer.SetInterval(5);
  int ticks = 0;
  TObject* sender = nullptr;
  timer.OnTimer = [&](TObject* s) {
    sender = s;
    // Disabling happens on the third tick. The 30 ms wait below then checks that no fourth tick
    // comes.
    if (++ticks == 3) timer.SetEnabled(false);
  };
  PumpedWait([&] { return ticks >= 3; }, 5000);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(sender, &timer);
  PumpedWait([] { return false; }, 30);
  EXPECT_EQ(ticks, 3) << "a disabled timer stays quiet";
}

TEST(Timer, FiresWhilePostedMessagesNeverStop) {
  // Each message takes a while and posts the next, as a socket that is
  // always ready does; the timers of the loop still get their turn.
  int handled = 0;
  HWND window = 0;
  // `window` is captured by reference so the handler can post to itself. Each handling takes about
  // 1 ms, so the queue never empties.
  window = AllocateHiddenWindow([&](TMessage&) {
    ++handled;
    std::this_thread::sleep_for(milliseconds(1));
    PostMessage(window, WM_USER, 0, 0);
  });
  PostMessage(window, WM_USER, 0, 0);
  TTimer timer;
  timer.SetInterval(50);
  int ticks = 0;
  int handled_at_third_tick = 0;
  timer.OnTimer = [&](TObject*) {
    if (++ticks == 3) handled_at_third_tick = handled;
  };
  EXPECT_EQ(PumpedWait([&] { return ticks >= 3; }, 20000), TWaitResult::wrDone);
  // A nonzero count shows messages were handled while the timer ran, so neither starved the other.
  EXPECT_GT(handled_at_third_tick, 0);  // the messages kept coming meanwhile
  // Releasing the window drops the repost still pending, which ends the chain.
  ReleaseHiddenWindow(window);
}

TEST(Timer, BelongsToItsOwner) {
  auto* owner = new TComponent;
  auto* timer = new TTimer(owner);
  EXPECT_EQ(timer->Owner(), owner);
  EXPECT_EQ(owner->ComponentCount(), 1);
  // A new timer defaults to a 1000 ms interval and starts enabled.
  EXPECT_EQ(timer->Interval(), 1000);
  EXPECT_TRUE(timer->Enabled());
  delete owner;  // frees the timer too (checked by the sanitizer build)
}
