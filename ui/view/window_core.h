#pragma once

#include <functional>
#include <optional>

#include "ui/base/clock.h"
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
// No frames when idle: a frame is due only after a resize, a notify of a watched view, input
// that changed hover, press, focus or scrolling, an animation frame the last frame asked for,
// or an explicit request (a timer, the adapter's own for a frame asked for at a time).
class WindowCore {
 public:
  using RenderRoot = std::function<Element(RenderContext&)>;

  WindowCore(RenderRoot render_root, TextMeasurer& measurer, ResolvedText window_text);

  // Tooltip delays run on this clock; the system's unless a test steps its own.
  void use_clock(const Clock& clock) { clock_ = &clock; }

  // The client area in logical pixels, and the scale (DPI / 96) that makes them device pixels.
  void resize(Size logical, float scale);
  Size size() const { return size_; }
  float scale() const { return scale_; }

  // A notify of this view asks for a frame for as long as the window lives.
  void watch(ViewRegistry& registry, ViewId view);
  void request_frame() { frame_due_ = true; }
  bool needs_frame() const { return frame_due_; }
  // When the last frame wants the next one, if it asked for one later; the adapter waits that
  // long and then requests it.
  const std::optional<Instant>& frame_at() const { return frame_at_; }

  // Builds, lays out and paints the next frame; its hitboxes serve input from now on.
  const DisplayList& render();
  const Frame* frame() const { return frame_ ? &*frame_ : nullptr; }

  void pointer(const PointerEvent& event);
  void pointer_left();
  void wheel(Point position, float delta);
  void key_down(std::uint32_t virtual_key, Modifiers modifiers, bool repeat);
  void key_up(std::uint32_t virtual_key, Modifiers modifiers);
  void character(wchar_t unit);
  void focus(FocusKey key);
  const InteractionState& interaction() const { return dispatcher_.state(); }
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
    if (action != TooltipAction::None) frame_due_ = true;
  }
  // The tooltip of the element the timer is about, from the frame the pointer saw, as an
  // overlay child of `root`; its place is decided once layout knows its size.
  bool add_tooltip(Element& root);
  void place_tooltip_node(ElementTree& tree);

  RenderRoot render_root_;
  TextMeasurer& measurer_;
  ResolvedText window_text_;
  Size size_;
  float scale_ = 1;
  bool frame_due_ = true;
  std::optional<Instant> frame_at_;
  Dispatcher dispatcher_;
  std::optional<Frame> frame_;
  std::vector<Subscription> watches_;
  KeyedState keyed_state_;
  const Clock* clock_;
  TooltipTimer tooltip_timer_;
  std::optional<Rect> tooltip_bounds_;
};

}  // namespace nesk::ui
