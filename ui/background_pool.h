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
class BackgroundPool {
 public:
  explicit BackgroundPool(unsigned threads);
  // Lets running jobs finish and drops the ones not started.
  ~BackgroundPool();
  BackgroundPool(const BackgroundPool&) = delete;
  BackgroundPool& operator=(const BackgroundPool&) = delete;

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
