/*
 * Runs submitted jobs on a fixed set of worker threads that share one mutex-guarded queue, and
 * each worker sleeps on the condition variable until a job or the stop flag arrives.
 */
#include "ui/view/background_pool.h"

#include <algorithm>

namespace nesk::ui {

unsigned background_thread_count(unsigned hardware_threads) {
  // 8 hardware threads give 7; 0 or 1 give 1.
  return hardware_threads > 1 ? hardware_threads - 1 : 1;
}

BackgroundPool::BackgroundPool(unsigned threads) {
  // Asking for zero threads still starts one worker, so submitted jobs can run.
  for (unsigned i = 0; i < std::max(threads, 1u); ++i) threads_.emplace_back([this] { work(); });
}

BackgroundPool::~BackgroundPool() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  ready_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void BackgroundPool::submit(std::function<void()> job) {
  {
    const std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  ready_.notify_one();
}

void BackgroundPool::work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // Stopping wins over queued jobs, which the destructor has cleared anyway.
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    try {
      job();
    } catch (...) {
    }
  }
}

}  // namespace nesk::ui
