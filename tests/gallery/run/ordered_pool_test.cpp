// The worker pool alone: no Qt here, so the ThreadSanitizer run of these
// tests sees only our own hand-over between the workers and the owner.
#include "gallery/run/ordered_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <latch>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A result that owns memory made on the worker, as a prepared picture does.
struct Made {
  int index = 0;
  std::unique_ptr<std::vector<int>> data;
};

Made MakeData(int index) {
  Made made{index, std::make_unique<std::vector<int>>()};
  for (int i = 0; i < 1000 + index; ++i) made.data->push_back(i * index);
  return made;
}

TEST(OrderedPool, ResultsComeInTheOrderHandedInWhateverOrderTheyFinish) {
  for (int workers : {1, 2, 5}) {
    TOrderedPool<Made> pool(workers);
    ASSERT_EQ(pool.Workers(), workers);
    // With more than one worker, job 0 finishes only after the last job.
    std::latch last_done(1);
    constexpr int kJobs = 6;
    for (int i = 0; i < kJobs; ++i)
      pool.Submit([i, workers, &last_done](std::stop_token) {
        if (i == 0 && workers >= 2) last_done.wait();
        Made made = MakeData(i);
        if (i == kJobs - 1) last_done.count_down();
        return made;
      });
    EXPECT_EQ(pool.Pending(), kJobs);
    for (int i = 0; i < kJobs; ++i) {
      const Made made = pool.Take();
      EXPECT_EQ(made.index, i) << workers << " workers";
      EXPECT_EQ(made.data->size(), 1000u + i);
      EXPECT_EQ(made.data->back(), 999 * i + i * i);
    }
    EXPECT_EQ(pool.Pending(), 0);
  }
}

TEST(OrderedPool, EveryWorkerRunsAJobAtTheSameTime) {
  constexpr int kWorkers = 4;
  TOrderedPool<int> pool(kWorkers);
  std::latch all_running(kWorkers);
  std::atomic<int> running{0}, most{0};
  for (int i = 0; i < 3 * kWorkers; ++i)
    pool.Submit([&, i](std::stop_token) {
      const int now = ++running;
      for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
      }
      if (i < kWorkers) all_running.arrive_and_wait();  // hangs unless all four run at once
      --running;
      return i;
    });
  for (int i = 0; i < 3 * kWorkers; ++i) EXPECT_EQ(pool.Take(), i);
  EXPECT_EQ(most.load(), kWorkers);
}

TEST(OrderedPool, AFailureComesBackWithItsOwnResultOnly) {
  TOrderedPool<std::string> pool(3);
  const std::vector<std::string> names = {"a.jpg", "bad.jpg", "c.jpg", "bad.jpg", "e.jpg"};
  for (const std::string& name : names)
    pool.Submit([name](std::stop_token) -> std::string {
      if (name == "bad.jpg") throw std::runtime_error("cannot read " + name);
      return name;
    });
  for (const std::string& name : names) {
    if (name == "bad.jpg") {
      EXPECT_THROW(
          try { pool.Take(); } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "cannot read bad.jpg");
            throw;
          },
          std::runtime_error);
    } else {
      EXPECT_EQ(pool.Take(), name);
    }
  }
  EXPECT_THROW(pool.Take(), std::logic_error);  // nothing left to take
}

TEST(OrderedPool, FreeingThePoolStopsRunningJobsAndDropsTheRest) {
  std::atomic<int> started{0}, stopped{0};
  {
    TOrderedPool<int> pool(2);
    std::latch both_running(2);
    for (int i = 0; i < 10; ++i)
      pool.Submit([&, i](std::stop_token stop) {
        ++started;
        if (i < 2) both_running.count_down();
        // Works until asked to stop: only the pool's stop ends it.
        std::mutex m;
        std::condition_variable_any cv;
        std::unique_lock<std::mutex> hold(m);
        cv.wait(hold, stop, [] { return false; });
        ++stopped;
        return i;
      });
    both_running.wait();
  }
  EXPECT_EQ(started.load(), 2);
  EXPECT_EQ(stopped.load(), 2);
}

TEST(OrderedPool, OwnerHandsInWhileTakingAsTheBuildRunDoes) {
  // A bounded number ahead of the result being taken, many times over.
  constexpr int kJobs = 300;
  TOrderedPool<Made> pool(4);
  const int ahead = pool.Workers() + 1;
  std::atomic<int> alive{0}, most_alive{0};
  int handed = 0;
  for (int taken = 0; taken < kJobs; ++taken) {
    while (handed < kJobs && pool.Pending() < ahead) {
      pool.Submit([&, i = handed](std::stop_token) {
        const int now = ++alive;
        for (int seen = most_alive.load(); now > seen && !most_alive.compare_exchange_weak(seen, now);) {
        }
        Made made = MakeData(i % 50);
        made.index = i;
        --alive;
        return made;
      });
      ++handed;
      EXPECT_LE(pool.Pending(), ahead);
    }
    const Made made = pool.Take();
    ASSERT_EQ(made.index, taken);
    ASSERT_EQ(made.data->size(), 1000u + taken % 50);
  }
  EXPECT_LE(most_alive.load(), pool.Workers());
}

}  // namespace
