#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace nesk::ui {

// A wake-up of capacity one: any number of signals before the reader looks count as one, so a
// callback on a system thread (a frame arrived, the accent changed) never blocks or piles up.
class SignalChannel {
 public:
  // Any thread.
  void signal();
  // Takes a pending signal, if there is one, without waiting.
  bool try_take();
  // Waits until a signal is pending or the time is up; takes it and says whether there was one.
  bool wait_for(std::chrono::milliseconds timeout);

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool pending_ = false;
};

}  // namespace nesk::ui
