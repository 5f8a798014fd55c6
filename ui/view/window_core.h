#pragma once

#include <functional>
#include <optional>

#include "ui/base/clock.h"
#include "ui/motion/frame_scheduler.h"
#include "ui/motion/keyed_animations.h"
#include "ui/view/globals.h"
#include "ui/input/dispatcher.h"
#include "ui/paint/frame.h"
#include "ui/view/keyed_state.h"
#include "ui/view/render_context.h"
#include "ui/view/subscription.h"
#include "ui/text/text_measurer.h"
#include "ui/view/tooltip_timer.h"
#include "ui/view/view_registry.h"

namespace nesk::ui {

// A window without Windows: the frame loop and input of one window, for the Win32 adapter to
// drive and for tests to drive without one. The adapter turns messages into calls here, renders
// when needs_frame() says so, and replays the display list.
//
// No frames when idle: a frame is due at once after a resize, a notify of a watched view, input
// that changed hover, press, focus or scrolling, or an explicit request (a timer, the adapter's
// own for a frame asked for at a time). Frames that only keep something moving (an animation
// the last frame asked for, a view redrawn for a while) are paced to the display instead: the
// next is due FRAME_PERIOD after the last one began, so the window's message queue drains and
// timers fire between them.
class WindowCore final : private WindowAccess {
 public:
  using RenderRoot = std::function<Element(RenderContext&)>;
  static constexpr Duration FRAME_PERIOD = std::chrono::microseconds(16667);

  WindowCore(RenderRoot render_root, TextMeasurer& measurer, ResolvedText window_text, Globals& globals);
  WindowCore(const WindowCore&) = delete;
  WindowCore& operator=(const WindowCore&) = delete;

  // Frames, animations and tooltip delays run on this clock; the system's unless a test steps
  // its own.
  void use_clock(const Clock& clock) { clock_ = &clock; }

  // The client area in logical pixels, and the scale (DPI / 96) that makes them device pixels.
  void resize(Size logical, float scale);
  Size size() const { return size_; }
  float scale() const { return scale_; }

  // A notify of this view asks for a frame for as long as the window lives.
  void watch(ViewRegistry& registry, ViewId view);
  void request_frame() override { frame_due_ = true; }
  // A frame is due now.
  bool needs_frame() const { return frame_due_; }
  // When the next frame is due if none is due now: a paced animation frame, a time the last
  // frame asked for, a tooltip's delay. The adapter waits that long and then requests it.
  std::optional<Instant> frame_at() const;
  // Whether frames keep coming at the display's pace.
  bool animating() const;

  // Builds, lays out and paints the next frame; its hitboxes serve input from now on.
  const DisplayList& render();
  const Frame* frame() const { return frame_ ? &*frame_ : nullptr; }

  // Keys and characters go to the frame the user will see: a due frame is built first, so that
  // a field opened by the click before them already takes them.
  void pointer(const PointerEvent& event);
  void pointer_left();
  void capture_lost();
  void focus_lost();
  void wheel(Point position, float delta);
  void key_down(std::uint32_t virtual_key, Modifiers modifiers, bool repeat);
  void key_up(std::uint32_t virtual_key, Modifiers modifiers);
  void character(wchar_t unit);
  void focus(FocusKey key);
  const InteractionState& interaction() const { return dispatcher_.state(); }

  // Requests of assistive technology on a node of the last frame: what its click does, through
  // its own handler; keyboard focus on it as Tab moves it; a slider's set-value request.
  void activate(int node);
  void focus_node(int node);
  void set_value(int node, float value);
  // Counts the frames built, so that what was read from one knows when it is stale.
  std::uint64_t frame_number() const { return frame_number_; }
  Cursor cursor() const;
  // Where the last frame painted a tooltip, if it did.
  const std::optional<Rect>& tooltip_bounds() const { return tooltip_bounds_; }

 private:
  // Input before the first frame has nothing to land on and is dropped.
  template <class F>
  void with_frame(F&& f) {
    if (!frame_) return;
    f(*frame_);
    if (dispatcher_.take_redraw()) frame_due_ = true;
  }

  void follow_tooltip(const PointerEvent* press);
  void apply(TooltipAction action) {
    if (action == TooltipAction::None) return;
    frame_due_ = true;
    tooltip_anchor_.reset();
  }
  // The tooltip of the element the timer is about as the root's last child, while that element
  // is in `tree`; its place is decided once layout knows its size.
  std::optional<int> add_tooltip(ElementTree& tree);
  void place_tooltip_node(ElementTree& tree, int tip);
  void render_due_frame() {
    if (frame_due_ && frame_) render();
  }

  Globals& globals() override { return globals_; }
  Instant now() const override { return clock_->now(); }
  void redraw_for(std::uint64_t view, Duration how_long) override { frames_.redraw_for(view, how_long, now()); }

  RenderRoot render_root_;
  TextMeasurer& measurer_;
  ResolvedText window_text_;
  Size size_;
  float scale_ = 1;
  Globals& globals_;
  bool frame_due_ = true;
  bool animating_ = false;
  std::uint64_t frame_number_ = 0;
  Instant frame_started_{};
  std::optional<Instant> frame_at_;
  FrameScheduler frames_;
  KeyedAnimations animations_;
  Dispatcher dispatcher_;
  std::optional<Frame> frame_;
  std::vector<Subscription> watches_;
  KeyedState keyed_state_;
  const Clock* clock_;
  TooltipTimer tooltip_timer_;
  // Where the shown tip's element was when it showed: a tip does not follow its element.
  std::optional<Rect> tooltip_anchor_;
  std::optional<Rect> tooltip_bounds_;
};

}  // namespace nesk::ui
