#pragma once

#include <string>
#include <string_view>

#include "ui/base/geometry.h"
#include "ui/input/interaction_state.h"
#include "ui/motion/keyed_animations.h"
#include "ui/paint/frame_context.h"
#include "ui/view/globals.h"
#include "ui/view/keyed_state.h"

namespace nesk::ui {

// What a view may know and ask while it builds a window's frame: besides the frame's time and
// requests, the window's size and state kept between frames, and the application's globals.
class RenderContext : public FrameContext {
 public:
  RenderContext(Instant now, Size size, float scale, const InteractionState& interaction, KeyedState& state,
                KeyedAnimations& animations, Globals& globals)
      : FrameContext(now),
        size_(size),
        scale_(scale),
        interaction_(interaction),
        state_(state),
        animations_(animations),
        globals_(globals) {}

  // The window's client area in logical pixels, and device pixels per logical pixel.
  Size size() const { return size_; }
  float scale() const { return scale_; }
  bool is_focused(const FocusHandle& handle) const { return interaction_.is_focused(handle.key()); }

  template <class T>
  T& keyed(const std::string& key) {
    return state_.get<T>(key);
  }

  // An animation that starts the first frame it is sampled under `id` and is forgotten after a
  // frame without it (a page fading in); asks for the next frame while it runs.
  AnimationSample animation(std::string_view id, const Animation& animation) {
    const AnimationSample sample = animations_.sample(id, animation, now());
    if (sample.running) request_animation_frame();
    return sample;
  }

  // The application-wide values (palette, accent, theme, hover fades).
  Globals& globals() { return globals_; }

 private:
  Size size_;
  float scale_;
  const InteractionState& interaction_;
  KeyedState& state_;
  KeyedAnimations& animations_;
  Globals& globals_;
};

}  // namespace nesk::ui
