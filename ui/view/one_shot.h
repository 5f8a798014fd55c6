#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace nesk::ui {

// One value handed from one thread to another, once: the capture thread's desktop image to the
// launch step, say. Later sends are ignored; the value can be received once.
template <class T>
class OneShot {
 public:
  // Any thread. Says whether this send was the first.
  bool send(T value) {
    {
      const std::lock_guard lock(mutex_);
      if (sent_) return false;
      sent_ = true;
      value_.emplace(std::move(value));
    }
    cv_.notify_all();
    return true;
  }

  // Waits for the value up to the timeout; nothing when none came, or it was already taken.
  std::optional<T> receive_for(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    cv_.wait_for(lock, timeout, [this] { return sent_; });
    std::optional<T> out = std::move(value_);
    value_.reset();
    return out;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool sent_ = false;
  std::optional<T> value_;
};

}  // namespace nesk::ui
