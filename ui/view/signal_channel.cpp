#include "ui/view/signal_channel.h"

#include <utility>

namespace nesk::ui {

void SignalChannel::signal() {
  {
    const std::lock_guard lock(mutex_);
    pending_ = true;
  }
  cv_.notify_one();
}

bool SignalChannel::try_take() {
  const std::lock_guard lock(mutex_);
  return std::exchange(pending_, false);
}

bool SignalChannel::wait_for(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  cv_.wait_for(lock, timeout, [this] { return pending_; });
  return std::exchange(pending_, false);
}

}  // namespace nesk::ui
