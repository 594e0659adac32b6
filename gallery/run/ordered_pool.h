#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <thread>
#include <vector>

// Worker threads that run jobs in the order they are handed in, several at
// once, and give their results back in that same order: the owner's thread
// takes each result when it needs it, and a job's exception comes back when
// its result is taken. Freeing the pool asks the running jobs to stop
// (through the stop token they get), drops the jobs not started yet and
// waits for the workers. Nothing is shared with a job but what it captures.
template <typename Result>
class TOrderedPool {
 public:
  using TJob = std::function<Result(std::stop_token stop)>;

  explicit TOrderedPool(int workers) {
    for (int i = 0; i < std::max(workers, 1); ++i)
      workers_.emplace_back([this](std::stop_token stop) { Work(stop); });
  }
  ~TOrderedPool() {
    // All at once, so that the workers wind down side by side.
    for (std::jthread& worker : workers_) worker.request_stop();
    workers_.clear();
  }
  TOrderedPool(const TOrderedPool&) = delete;
  TOrderedPool& operator=(const TOrderedPool&) = delete;

  int Workers() const { return static_cast<int>(workers_.size()); }

  // Queues a job behind the others.
  void Submit(TJob job) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      slots_.emplace_back().job = std::move(job);
    }
    queued_.notify_one();
  }

  // Jobs handed in and not taken yet, running or done ones included.
  int Pending() const {
    std::lock_guard<std::mutex> hold(lock_);
    return static_cast<int>(slots_.size());
  }

  // Waits for the oldest job not taken yet and gives its result, or raises
  // its exception.
  Result Take() {
    std::unique_lock<std::mutex> hold(lock_);
    if (slots_.empty()) throw std::logic_error("TOrderedPool::Take without a job");
    done_.wait(hold, [this] { return slots_.front().done; });
    TSlot slot = std::move(slots_.front());
    slots_.pop_front();
    --started_;  // the taken job had been started
    hold.unlock();
    if (slot.failure) std::rethrow_exception(slot.failure);
    return std::move(*slot.result);
  }

 private:
  struct TSlot {
    TJob job;
    std::optional<Result> result;
    std::exception_ptr failure;
    bool done = false;
  };

  void Work(std::stop_token stop) {
    std::unique_lock<std::mutex> hold(lock_);
    // The wait also ends on a stop, and then says whether jobs are queued:
    // they are dropped.
    while (queued_.wait(hold, stop, [this] { return started_ < slots_.size(); }) &&
           !stop.stop_requested()) {
      // A deque keeps its elements in place while others are added or taken.
      TSlot& slot = slots_[started_++];
      TJob job = std::move(slot.job);
      hold.unlock();
      std::optional<Result> result;
      std::exception_ptr failure;
      try {
        result.emplace(job(stop));
      } catch (...) {
        failure = std::current_exception();
      }
      hold.lock();
      slot.result = std::move(result);
      slot.failure = failure;
      slot.done = true;
      done_.notify_all();
    }
  }

  mutable std::mutex lock_;
  std::condition_variable_any queued_;  // for the workers: a job waits to be started
  std::condition_variable done_;        // for the owner: a job is done
  std::deque<TSlot> slots_;             // jobs not taken yet, oldest first
  size_t started_ = 0;                  // the first slots_ that a worker has started
  std::vector<std::jthread> workers_;   // last, so they are gone before the slots
};
