#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace nesk::core {

// Threads kept for the life of the process and lent to short parallel jobs: under Wine making a
// thread costs milliseconds, as much as coding a tenth of a 4K screenshot.
class HelperThreads {
 public:
  // The process's helpers, made as jobs first ask for them and never ended.
  static HelperThreads& shared();

  // Waits, on join or destruction, for every helper that took the job to return from it.
  class Group {
   public:
    Group() = default;
    Group(Group&&) = default;
    Group& operator=(Group&&) = delete;
    ~Group() { join(); }
    void join();

   private:
    friend class HelperThreads;
    struct State {
      std::mutex mutex;
      std::condition_variable done;
      unsigned running = 0;
    };
    std::shared_ptr<State> state_;
  };

  // Runs `job` once on each of up to `count` helpers; fewer when no more threads can be made.
  // `job` must not throw.
  Group start(unsigned count, const std::function<void()>& job);

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
};

}  // namespace nesk::core
