#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace nesk::ui {

// Runs jobs on the UI thread. Any thread may post; posting calls `wake` (the window layer's
// message-only window, or nothing in tests) and the UI thread runs what was posted when it
// drains the queue.
class ForegroundExecutor {
 public:
  explicit ForegroundExecutor(std::function<void()> wake = {});

  // A way to post from any thread that stays safe after the executor is gone: such jobs are
  // dropped.
  class Poster {
   public:
    void post(std::function<void()> job) const;

   private:
    friend class ForegroundExecutor;
    struct Queue;
    std::weak_ptr<Queue> queue_;
  };

  void post(std::function<void()> job) { poster().post(std::move(job)); }
  Poster poster() const;

  // UI thread: runs the jobs posted so far, in order, and returns how many. Jobs they post wait
  // for the next drain, so a job that reposts itself cannot starve the window.
  int run_pending();

 private:
  std::shared_ptr<Poster::Queue> queue_;
};

struct ForegroundExecutor::Poster::Queue {
  std::mutex mutex;
  std::deque<std::function<void()>> jobs;
  std::function<void()> wake;
};

}  // namespace nesk::ui
