#pragma once

#include <optional>

#include "ui/base/clock.h"

namespace nesk::ui {

// What the steps of one frame (building, after-layout hooks, painting) may know and ask besides
// their own bounds: the window's time for this frame, and further frames.
class FrameContext {
 public:
  explicit FrameContext(Instant now) : now_(now) {}

  // The window's clock as the frame began: every step of a frame sees the same instant.
  Instant now() const { return now_; }

  // Another frame after this one, for as long as something moves; the window paces them to
  // the display.
  void request_animation_frame() { animation_requested_ = true; }
  bool animation_requested() const { return animation_requested_; }
  // A frame at a later time (a caret's next blink), so that waiting costs no frames; the
  // earliest asked for wins.
  void request_frame_at(Instant at) {
    if (!frame_at_ || at < *frame_at_) frame_at_ = at;
  }
  const std::optional<Instant>& frame_at() const { return frame_at_; }

 private:
  Instant now_;
  bool animation_requested_ = false;
  std::optional<Instant> frame_at_;
};

}  // namespace nesk::ui
