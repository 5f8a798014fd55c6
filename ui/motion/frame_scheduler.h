#pragma once

#include <functional>
#include <map>
#include <vector>

#include "ui/base/clock.h"
#include "ui/view/view_registry.h"

namespace nesk::ui {

// One window's frame requests. Painting code asks for frames here; the window drives it: when
// `frame_wanted` says so it waits for the display's next refresh, calls `begin_frame`, redraws
// the views it names (plus any that notified), and asks again after painting.
class FrameScheduler {
 public:
  // Something on screen is still moving: draw another frame after this one.
  void request_animation_frame() { animation_frame_ = true; }
  // Runs once just before the next frame draws; asks for that frame.
  void before_next_frame(std::function<void()> callback) { before_frame_.push_back(std::move(callback)); }
  // Redraw the view on every frame until `how_long` after now: fades that the view's state
  // does not announce by notifying.
  void redraw_for(ViewId view, Duration how_long, Instant now);

  bool frame_wanted(Instant now) const;

  // Starts a frame at `now`: clears the animation request, runs the callbacks queued so far
  // (callbacks they queue wait for the frame after), drops redraw windows that have ended and
  // returns the views still inside theirs, in id order.
  std::vector<ViewId> begin_frame(Instant now);

 private:
  bool animation_frame_ = false;
  std::vector<std::function<void()>> before_frame_;
  std::map<ViewId, Instant> redraw_until_;
};

}  // namespace nesk::ui
