/*
 * One mutex guards the pending and closed flags and the single stored wake callback. Signal and
 * close take the callback out under the lock and call it only after releasing it.
 */
#include "ui/view/signal_channel.h"

namespace nesk::ui {

bool SignalChannel::signal() {
  std::function<void()> wake;
  {
    const std::lock_guard lock(mutex_);
    if (closed_) return false;
    // Setting a flag that is already set changes nothing, so repeated signals merge into one.
    pending_ = true;
    wake = std::exchange(wake_, {});
  }
  cv_.notify_one();
  if (wake) wake();
  return true;
}

void SignalChannel::close() {
  std::function<void()> wake;
  {
    const std::lock_guard lock(mutex_);
    if (closed_) return;
    closed_ = true;
    wake = std::exchange(wake_, {});
  }
  cv_.notify_all();
  if (wake) wake();
}

bool SignalChannel::try_take() {
  const std::lock_guard lock(mutex_);
  return std::exchange(pending_, false);
}

bool SignalChannel::wait_for(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  cv_.wait_for(lock, timeout, [this] { return pending_ || closed_; });
  // A timeout, or a close with nothing pending, returns false.
  return std::exchange(pending_, false);
}

void SignalChannel::when_ready(std::function<void()> wake) {
  {
    const std::lock_guard lock(mutex_);
    if (!pending_ && !closed_) {
      wake_ = std::move(wake);
      return;
    }
  }
  wake();
}

std::pair<SignalSender, SignalReceiver> make_signal_channel() {
  auto channel = std::make_shared<SignalChannel>();
  return {SignalSender(channel), SignalReceiver(channel)};
}

}  // namespace nesk::ui
