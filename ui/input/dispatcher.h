#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ui/input/events.h"
#include "ui/paint/frame.h"
#include "ui/input/interaction_state.h"

namespace nesk::ui {

// Input for one window, delivered against the frame painted last. The window adapter feeds it
// events in logical pixels and renders a new frame when take_redraw() says the look changed;
// never during a dispatch, since listeners live in the frame being walked.
//
// | event        | in order                                                                        |
// |--------------|---------------------------------------------------------------------------------|
// | any pointer  | first modifiers-changed, when the event's modifiers differ from the last known  |
// | pointer move | hover set recomputed, hover listeners told of enter and leave; move listeners    |
// | pointer down | keyboard mode off; focus to the topmost focusable element hit (kept when none); |
// |              | pressed set = the elements hit; down listeners for that button                  |
// | pointer up   | up listeners for that button; for the left button, clicks on the elements hit   |
// |              | that were pressed, topmost first; pressed set cleared                           |
// | key down     | a modifier key: modifiers-changed only. Any other: keyboard mode on; key         |
// |              | listeners on the focus path; then, unless stopped, Tab and Shift+Tab move focus  |
// |              | and Space clicks the focused element (Enter does not: the roots own it);        |
// |              | focus that moved scrolls into view in its scrolling ancestors, least scroll      |
// | character    | the focused element's character listener, if it has one; focus that moved       |
// |              | scrolls into view                                                               |
// | key up       | a modifier key: modifiers-changed                                                |
// | wheel        | the innermost scrolling element under the pointer that can still move that way   |
// |              | scrolls, within its range; its offset is kept for the next frames                |
// | pointer left | hover set emptied, hover listeners told of the leave                            |
// | capture lost | up listeners for each held button at the last position; no click; pressed cleared |
// | focus lost   | keyboard mode off; modifiers-changed to none                                     |
// | new frame    | long lists' views and focused rows remembered for the next build (one more     |
// |              | frame when a view outgrew the rows built); focus moved to an element the last   |
// |              | frame lacked scrolls into view; hover set recomputed at the last pointer        |
// |              | position, as elements may have moved                                            |
//
// Phases: capture listeners run first, in tree order (outermost first); then bubble listeners
// in reverse paint order (topmost first). A pointer listener runs only where its reach allows:
// over its element (hit as hit_nodes() says), anywhere (a window-level listener), or outside it.
// Key listeners run on the path from the root to the focused element (the root alone without
// focus). stop_propagation() ends the event, the default actions of keys included.
// Modifiers-changed goes to every listener in tree order and cannot be stopped. Focus changes
// that listeners ask for through their context happen after the event, defaults included.
// State kept between frames is keyed by global id: hover, press and click need an element id.
class Dispatcher {
 public:
  // The window whose listeners this dispatcher serves; listeners reach it through their context.
  void attach(WindowAccess& window) { window_ = &window; }

  void pointer(Frame& frame, const PointerEvent& event);
  void key_down(Frame& frame, std::uint32_t virtual_key, Modifiers modifiers, bool repeat);
  void key_up(Frame& frame, std::uint32_t virtual_key, Modifiers modifiers);
  void character(Frame& frame, wchar_t unit);
  void frame_painted(Frame& frame);
  // The pointer left the window: nothing is hovered any more.
  void pointer_left(Frame& frame);
  // The window lost the mouse capture while buttons were held (another window took it, a
  // system dialog came up): listeners get the releases, so that drags end; nothing is clicked.
  void capture_lost(Frame& frame);
  // The window lost the keyboard: focus stops showing and held modifiers count as released.
  void focus_lost(Frame& frame);
  // A vertical wheel turn of `delta` logical pixels (positive scrolls down) at a point.
  void wheel(Frame& frame, Point position, float delta);

  void focus(FocusKey key);
  void blur();
  // Requests of assistive technology on a node of the frame: its click, as Space on the focused
  // element gives it; keyboard focus on it as Tab moves it there, shown and scrolled into view.
  void activate(Frame& frame, int node);
  void focus_from_keyboard(const Frame& frame, int node);
  // Moves the focus to the next (previous) tab stop of the frame.
  void focus_next(const Frame& frame, bool backwards);

  const InteractionState& state() const { return state_; }
  // The cursor of the topmost element under the pointer that sets one.
  Cursor cursor(const Frame& frame) const;
  // Whether the look changed since the last call: an element styled for hover or press went in
  // or out of that state, the focus moved, or focus began or stopped showing. Hover listeners
  // and other listeners ask for frames themselves, by notifying their views.
  bool take_redraw();

 private:
  void update_hover(Frame& frame);
  void set_hovered(Frame& frame, std::vector<GlobalId> hovered);
  void dispatch_pointer(Frame& frame, const PointerEvent& event, const std::vector<int>& hits, EventContext& context);
  void dispatch_click(Frame& frame, const PointerEvent& event, const std::vector<int>& hits);
  void apply_focus_request(const Frame& frame, const EventContext& context);
  bool dispatch_key(Frame& frame, const KeyDownEvent& event, const std::vector<int>& path, EventContext& context);
  void key_action(Frame& frame, const KeyDownEvent& event);
  void reveal_focus(const Frame& frame);
  void remember_lists(const Frame& frame);
  void remember_focused_rows(const Frame& frame);
  void modifiers_changed(Frame& frame, Modifiers modifiers);
  void set_focus(std::optional<FocusKey> key);

  WindowAccess* window_ = nullptr;
  InteractionState state_;
  std::vector<MouseButton> held_;  // buttons that went down here and are not yet up
  std::optional<Point> pointer_;
  Modifiers modifiers_;
  bool redraw_ = false;
  // Focus the keyboard moved to an element the frame did not hold: revealed in the next one.
  std::optional<FocusKey> reveal_;
};

}  // namespace nesk::ui
