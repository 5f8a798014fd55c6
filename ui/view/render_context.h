#pragma once

#include <optional>

#include "ui/base/clock.h"
#include "ui/base/geometry.h"
#include "ui/input/interaction_state.h"
#include "ui/view/keyed_state.h"

namespace nesk::ui {

// What a view may know and ask while it builds a window's frame.
class RenderContext {
 public:
  RenderContext(Size size, float scale, const InteractionState& interaction, KeyedState& state)
      : size_(size), scale_(scale), interaction_(interaction), state_(state) {}

  // The window's client area in logical pixels, and device pixels per logical pixel.
  Size size() const { return size_; }
  float scale() const { return scale_; }
  bool is_focused(const FocusHandle& handle) const { return interaction_.is_focused(handle.key()); }

  template <class T>
  T& keyed(const std::string& key) {
    return state_.get<T>(key);
  }

  // Another frame right after this one, for as long as something moves.
  void request_animation_frame() { animation_requested_ = true; }
  bool animation_requested() const { return animation_requested_; }
  // A frame at a later time (a caret's next blink), so that waiting costs no frames; the
  // earliest asked for wins.
  void request_frame_at(Instant at) {
    if (!frame_at_ || at < *frame_at_) frame_at_ = at;
  }
  const std::optional<Instant>& frame_at() const { return frame_at_; }

 private:
  Size size_;
  float scale_;
  const InteractionState& interaction_;
  KeyedState& state_;
  bool animation_requested_ = false;
  std::optional<Instant> frame_at_;
};

}  // namespace nesk::ui
