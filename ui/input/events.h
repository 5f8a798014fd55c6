#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ui/input/focus_handle.h"
#include "ui/base/clock.h"
#include "ui/base/geometry.h"

namespace nesk::ui {

struct Modifiers {
  bool control = false;
  bool alt = false;
  bool shift = false;
  bool windows = false;

  bool operator==(const Modifiers&) const = default;
  bool any() const { return control || alt || shift || windows; }
};

enum class MouseButton { Left, Right, Middle };

enum class PointerKind { Down, Up, Move };

struct PointerEvent {
  PointerKind kind = PointerKind::Move;
  Point position;  // logical pixels in the window
  MouseButton button = MouseButton::Left;  // the button that changed; Left for moves
  bool left_held = false;  // on moves: whether the left button is down
  Modifiers modifiers;
  int click_count = 1;  // 2 for the second press of a double click
};

// A click: the left button went down and came up again on the same element.
struct ClickEvent {
  Point position;
  Modifiers modifiers;
  int click_count = 1;
  bool from_keyboard = false;  // activation of a focused element by Space
};

// A key press. `key` is named from the virtual-key code, not from the character it types, so
// that "c" with Ctrl means copy under any keyboard layout (see key_names.h).
struct KeyDownEvent {
  std::string key;
  Modifiers modifiers;
  bool repeat = false;
};

// One UTF-16 unit typed, as the window's character messages bring them: a character outside
// the basic plane comes as two events, its high surrogate first. Control characters come too
// (Backspace, Enter, Ctrl+letter); an editor skips them, having handled the keys already.
struct CharacterEvent {
  wchar_t unit = 0;
};

struct ModifiersChangedEvent {
  Modifiers modifiers;
};

// Capture runs from the window down to the target, bubble from the target back up.
enum class Phase { Capture, Bubble };

// Where the pointer must be for a pointer listener to run: over the element (and not under a
// pointer-blocking element), anywhere in the window (a window-level listener), or outside it.
enum class Reach { Over, Anywhere, Outside };

// A focus change a listener asked for.
struct FocusRequest {
  enum class Kind { Focus, Next, Previous, Blur };
  Kind kind = Kind::Focus;
  FocusKey key;  // for Focus
};

class Globals;

// What the window a listener runs in lends it besides the event: the application's globals,
// the window's clock, and frames (hover fades that a view's state does not announce).
class WindowAccess {
 public:
  virtual Globals& globals() = 0;
  virtual Instant now() const = 0;
  // A frame soon.
  virtual void request_frame() = 0;
  // Frames at the display's pace for `how_long` from now, on behalf of the view.
  virtual void redraw_for(std::uint64_t view, Duration how_long) = 0;

 protected:
  ~WindowAccess() = default;
};

// What a listener may do to the dispatch it runs in. Focus requests are carried out once the
// event is done, so no listener sees the focus move under it; the last request wins.
class EventContext {
 public:
  explicit EventContext(WindowAccess* window = nullptr) : window_(window) {}

  // The window the event came to. Only a dispatcher used without a window (in tests) has none.
  bool has_window() const { return window_ != nullptr; }
  WindowAccess& window() const { return *window_; }

  void stop_propagation() { stopped_ = true; }
  bool stopped() const { return stopped_; }

  void focus(FocusKey key) { focus_request_ = FocusRequest{FocusRequest::Kind::Focus, key}; }
  void focus_next() { focus_request_ = FocusRequest{FocusRequest::Kind::Next, {}}; }
  void focus_previous() { focus_request_ = FocusRequest{FocusRequest::Kind::Previous, {}}; }
  void blur() { focus_request_ = FocusRequest{FocusRequest::Kind::Blur, {}}; }
  const std::optional<FocusRequest>& focus_request() const { return focus_request_; }

 private:
  WindowAccess* window_;
  bool stopped_ = false;
  std::optional<FocusRequest> focus_request_;
};

}  // namespace nesk::ui
