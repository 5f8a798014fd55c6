#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace nesk::ui {

// Threads for work that must not block the UI thread (window capture, update checks). Jobs run
// in submission order on whichever thread is free; their results go back through a
// ForegroundExecutor (see task.h).
// Threads for the application's pool on a machine reporting `hardware_threads` (0 when the
// standard library cannot tell): all but one, at least one.
unsigned background_thread_count(unsigned hardware_threads);

class BackgroundPool {
 public:
  explicit BackgroundPool(unsigned threads);
  // Lets running jobs finish and drops the ones not started.
  ~BackgroundPool();
  BackgroundPool(const BackgroundPool&) = delete;
  BackgroundPool& operator=(const BackgroundPool&) = delete;

  // Use run_in_background (task.h), which turns a job's exception into an error value; an
  // exception escaping a job given here is dropped, so that the pool's thread goes on.
  void submit(std::function<void()> job);

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace nesk::ui
