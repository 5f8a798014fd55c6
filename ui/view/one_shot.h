#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "ui/view/ui_task.h"

namespace nesk::ui {

// One value handed from one thread to another, once: the capture thread's desktop image to the
// launch step, a recorded shortcut to the task waiting for it. Later sends are ignored; the
// value can be received once. Closing it unsent (its sender went) reads as no value.
template <class T>
class OneShot {
 public:
  // Any thread. Says whether this send was the first.
  bool send(T value) {
    std::function<void()> wake;
    {
      const std::lock_guard lock(mutex_);
      if (sent_ || closed_) return false;
      sent_ = true;
      value_.emplace(std::move(value));
      wake = std::exchange(wake_, {});
    }
    cv_.notify_all();
    if (wake) wake();
    return true;
  }

  void close() {
    std::function<void()> wake;
    {
      const std::lock_guard lock(mutex_);
      if (sent_ || closed_) return;
      closed_ = true;
      wake = std::exchange(wake_, {});
    }
    cv_.notify_all();
    if (wake) wake();
  }

  // Waits for the value up to the timeout; nothing when none came, or it was already taken.
  std::optional<T> receive_for(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    cv_.wait_for(lock, timeout, [this] { return sent_ || closed_; });
    return std::exchange(value_, std::nullopt);
  }

  // Takes the value if it came, without waiting.
  std::optional<T> take() {
    const std::lock_guard lock(mutex_);
    return std::exchange(value_, std::nullopt);
  }

  // Calls `wake` once (maybe now) when the value came or never will.
  void when_ready(std::function<void()> wake) {
    {
      const std::lock_guard lock(mutex_);
      if (!sent_ && !closed_) {
        wake_ = std::move(wake);
        return;
      }
    }
    wake();
  }

  // For a UiTask: `co_await shot.value()` gives the value, or nothing once closed unsent.
  auto value() {
    struct Awaiter {
      OneShot& shot;
      bool await_ready() { return false; }
      void await_suspend(UiTask::Handle task) { shot.when_ready(UiTask::resume_on_ui(task)); }
      std::optional<T> await_resume() { return shot.take(); }
    };
    return Awaiter{*this};
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool sent_ = false;
  bool closed_ = false;
  std::optional<T> value_;
  std::function<void()> wake_;
};

// The sending end: dropping it unsent tells the receiver that no value will come.
template <class T>
class OneShotSender {
 public:
  explicit OneShotSender(std::shared_ptr<OneShot<T>> shot) : shot_(std::move(shot)) {}
  OneShotSender(OneShotSender&&) noexcept = default;
  OneShotSender& operator=(OneShotSender&& other) noexcept {
    if (this != &other) {
      close();
      shot_ = std::move(other.shot_);
    }
    return *this;
  }
  ~OneShotSender() { close(); }

  bool send(T value) const { return shot_ && shot_->send(std::move(value)); }

 private:
  void close() {
    if (shot_) shot_->close();
  }
  std::shared_ptr<OneShot<T>> shot_;
};

template <class T>
class OneShotReceiver {
 public:
  explicit OneShotReceiver(std::shared_ptr<OneShot<T>> shot) : shot_(std::move(shot)) {}
  auto value() { return shot_->value(); }
  std::optional<T> receive_for(std::chrono::milliseconds timeout) { return shot_->receive_for(timeout); }

 private:
  std::shared_ptr<OneShot<T>> shot_;
};

template <class T>
std::pair<OneShotSender<T>, OneShotReceiver<T>> make_one_shot() {
  auto shot = std::make_shared<OneShot<T>>();
  return {OneShotSender<T>(shot), OneShotReceiver<T>(shot)};
}

}  // namespace nesk::ui
