#pragma once

#include <chrono>
#include <memory>

#include "core/error.h"

namespace nesk::studio {

struct FrameSignalState;

// The sending end of a channel of capacity 1 whose messages carry no data. Dropping the last
// sender closes the channel for the receiver.
class FrameSignalSender {
 public:
  explicit FrameSignalSender(std::shared_ptr<FrameSignalState> state);
  FrameSignalSender(FrameSignalSender&&) noexcept = default;
  FrameSignalSender& operator=(FrameSignalSender&&) noexcept;
  FrameSignalSender(const FrameSignalSender&) = delete;
  FrameSignalSender& operator=(const FrameSignalSender&) = delete;
  ~FrameSignalSender();

  // Queues one signal without waiting; dropped when one is already pending or the receiver is gone.
  void try_send();

 private:
  void close();
  std::shared_ptr<FrameSignalState> state_;
};

// The receiving end; dropping it makes every later send a no-op.
class FrameSignalReceiver {
 public:
  FrameSignalReceiver() = default;
  explicit FrameSignalReceiver(std::shared_ptr<FrameSignalState> state);
  FrameSignalReceiver(FrameSignalReceiver&&) noexcept = default;
  FrameSignalReceiver& operator=(FrameSignalReceiver&&) noexcept;
  FrameSignalReceiver(const FrameSignalReceiver&) = delete;
  FrameSignalReceiver& operator=(const FrameSignalReceiver&) = delete;
  ~FrameSignalReceiver();

  // Takes the pending signal, waiting at most `timeout` for one. Errors: "timed out waiting on
  // channel", or "channel is empty and sending half is closed" once no sender is left.
  core::Status receive(std::chrono::nanoseconds timeout);

 private:
  void close();
  std::shared_ptr<FrameSignalState> state_;
};

struct FrameSignalChannel {
  FrameSignalSender sender;
  FrameSignalReceiver receiver;
};

FrameSignalChannel make_frame_signal_channel();

}  // namespace nesk::studio
