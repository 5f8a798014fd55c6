/*
 * Implements a one-slot signal channel: mutex-guarded state with a pending flag and two liveness
 * flags, shared by a sender and a receiver. try_send sets pending and wakes the receiver, and
 * receive waits for pending or a closed sender. Each end's close marks its side dead, so the other
 * end stops.
 */
#include "studio/capture/capture_frame_signal.h"

#include <condition_variable>
#include <mutex>

namespace nesk::studio {

struct FrameSignalState {
  std::mutex mutex;
  std::condition_variable changed;
  bool pending = false;
  bool sender_alive = true;
  bool receiver_alive = true;
};

FrameSignalSender::FrameSignalSender(std::shared_ptr<FrameSignalState> state) : state_(std::move(state)) {}

FrameSignalSender& FrameSignalSender::operator=(FrameSignalSender&& other) noexcept {
  if (this != &other) {
    // Closing first releases the old channel, so its receiver sees this sender gone before this
    // object takes over the other's state.
    close();
    state_ = std::move(other.state_);
  }
  return *this;
}

FrameSignalSender::~FrameSignalSender() { close(); }

void FrameSignalSender::try_send() {
  if (!state_) return;
  {
    std::lock_guard lock(state_->mutex);
    // A second signal sent while one is pending merges into it; the flag is the whole one-slot
    // queue.
    if (state_->pending || !state_->receiver_alive) return;
    state_->pending = true;
  }
  state_->changed.notify_all();
}

void FrameSignalSender::close() {
  if (!state_) return;
  {
    std::lock_guard lock(state_->mutex);
    state_->sender_alive = false;
  }
  state_->changed.notify_all();
  state_.reset();
}

FrameSignalReceiver::FrameSignalReceiver(std::shared_ptr<FrameSignalState> state) : state_(std::move(state)) {}

FrameSignalReceiver& FrameSignalReceiver::operator=(FrameSignalReceiver&& other) noexcept {
  if (this != &other) {
    close();
    state_ = std::move(other.state_);
  }
  return *this;
}

FrameSignalReceiver::~FrameSignalReceiver() { close(); }

core::Status FrameSignalReceiver::receive(std::chrono::nanoseconds timeout) {
  if (!state_) return core::Error{"channel is empty and sending half is closed", {}};
  std::unique_lock lock(state_->mutex);
  const bool ready = state_->changed.wait_for(lock, timeout, [&] { return state_->pending || !state_->sender_alive; });
  // Pending is tested before the closed flag, so a signal sent just before the sender closed is
  // still delivered.
  if (state_->pending) {
    state_->pending = false;
    return {};
  }
  if (!ready) return core::Error{"timed out waiting on channel", {}};
  return core::Error{"channel is empty and sending half is closed", {}};
}

void FrameSignalReceiver::close() {
  if (!state_) return;
  {
    std::lock_guard lock(state_->mutex);
    state_->receiver_alive = false;
    state_->pending = false;
  }
  state_.reset();
}

FrameSignalChannel make_frame_signal_channel() {
  auto state = std::make_shared<FrameSignalState>();
  return FrameSignalChannel{FrameSignalSender(state), FrameSignalReceiver(state)};
}

}  // namespace nesk::studio
