#pragma once

#include <chrono>
#include <condition_variable>
#include <coroutine>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include "ui/view/ui_task.h"

namespace nesk::ui {

// A wake-up of capacity one: any number of signals before the reader looks count as one, so a
// callback on a system thread (a frame arrived, the accent changed) never blocks or piles up.
// Once closed (its sending end went) it takes no more signals; one already pending is still
// read.
class SignalChannel {
 public:
  // Any thread. False when the channel is closed.
  bool signal();
  void close();
  // Takes a pending signal, if there is one, without waiting.
  bool try_take();
  // Waits until a signal is pending or the time is up; takes it and says whether there was one.
  bool wait_for(std::chrono::milliseconds timeout);
  // Calls `wake` once, on whichever thread makes it so (maybe this one, now), when a signal is
  // pending or the channel is closed. A later call replaces a waiting one.
  void when_ready(std::function<void()> wake);

  // For a UiTask: `co_await channel.next()` gives true for a signal (taken) and false once the
  // channel is closed with nothing pending.
  auto next() {
    struct Awaiter {
      SignalChannel& channel;
      bool await_ready() { return false; }
      void await_suspend(UiTask::Handle task) { channel.when_ready(UiTask::resume_on_ui(task)); }
      bool await_resume() { return channel.try_take(); }
    };
    return Awaiter{*this};
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool pending_ = false;
  bool closed_ = false;
  std::function<void()> wake_;
};

// The sending end of a channel: dropping it closes the channel.
class SignalSender {
 public:
  explicit SignalSender(std::shared_ptr<SignalChannel> channel) : channel_(std::move(channel)) {}
  SignalSender(SignalSender&&) noexcept = default;
  SignalSender& operator=(SignalSender&& other) noexcept {
    if (this != &other) {
      close();
      channel_ = std::move(other.channel_);
    }
    return *this;
  }
  ~SignalSender() { close(); }

  // Any thread. False when the channel is closed.
  bool signal() const { return channel_ && channel_->signal(); }

 private:
  void close() {
    if (channel_) channel_->close();
  }
  std::shared_ptr<SignalChannel> channel_;
};

// The receiving end: waits on the UI thread through `co_await receiver.next()`.
class SignalReceiver {
 public:
  explicit SignalReceiver(std::shared_ptr<SignalChannel> channel) : channel_(std::move(channel)) {}
  auto next() { return channel_->next(); }
  bool try_take() { return channel_->try_take(); }
  bool wait_for(std::chrono::milliseconds timeout) { return channel_->wait_for(timeout); }

 private:
  std::shared_ptr<SignalChannel> channel_;
};

std::pair<SignalSender, SignalReceiver> make_signal_channel();

}  // namespace nesk::ui
