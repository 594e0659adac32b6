/*
 * Tests Synchronize, which runs a callable on the main thread on behalf of a worker and reports
 * whether it ran. The worker blocks while the main thread pumps with PumpedWait. Once Synchronize
 * returns, the worker sets an atomic flag and calls WakeMessageLoop so the pumping wait sees the
 * flag at once. The other tests cover giving up through a stop token, carrying an exception back
 * to the caller, and a direct call from the main thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/core/exceptions.h"
#include "platform/messages/event_loop.h"
#include "platform/messages/pumped_wait.h"
#include "platform/messages/synchronize.h"

TEST(Synchronize, RunsOnTheMainThreadAndReturns) {
  const auto main_id = std::this_thread::get_id();
  std::thread::id ran_on;
  std::atomic<bool> returned = false;
  bool result = false;
  std::thread worker([&] {
    // `result` and `ran_on` are plain variables; they are read only after join, which orders those
    // reads after the writes.
    result = Synchronize([&] { ran_on = std::this_thread::get_id(); });
    returned = true;
    WakeMessageLoop();
  });
  EXPECT_EQ(PumpedWait([&] { return returned.load(); }, 10000), TWaitResult::wrDone);
  worker.join();
  EXPECT_TRUE(result);
  EXPECT_EQ(ran_on, main_id);
}

TEST(Synchronize, IsAbandonedWhenTheWaiterStops) {
  std::stop_source stop;
  std::atomic<bool> ran = false;
  bool result = true;
  // `result` starts true, so the false check below shows Synchronize itself reported that it gave
  // up.
  std::thread worker([&] { result = Synchronize([&] { ran = true; }, stop.get_token()); });
  // The main thread does not pump, so the call cannot run; stopping the
  // waiter must end its wait all the same.
  stop.request_stop();
  worker.join();
  EXPECT_FALSE(result);
  // Pumps for 20 ms, so a call still queued would run now. `ran` staying false shows it was
  // dropped.
  PumpedWait([] { return false; }, 20);  // the posted call is dropped, not run late
  EXPECT_FALSE(ran);
}

TEST(Synchronize, BringsAnExceptionBackToTheWorker) {
  std::string caught;
  std::atomic<bool> returned = false;
  std::thread worker([&] {
    try {
      // The exception thrown on the main thread is caught here on the worker with its own type and
      // message.
      Synchronize([] { throw EInvalidGraphic("bad frame"); });
    } catch (const EInvalidGraphic& e) {
      caught = e.Message();
    }
    returned = true;
    WakeMessageLoop();
  });
  PumpedWait([&] { return returned.load(); }, 10000);
  worker.join();
  EXPECT_EQ(caught, "bad frame");
}

TEST(Synchronize, RunsDirectlyOnTheMainThread) {
  int runs = 0;
  // On the main thread the callable runs inline, and no pumping is needed.
  EXPECT_TRUE(Synchronize([&] { ++runs; }));
  EXPECT_EQ(runs, 1);
}
