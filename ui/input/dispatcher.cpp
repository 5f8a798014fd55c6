/*
 * Routes one window's pointer, key, character and wheel input to the listeners of the last painted
 * frame. It keeps what must survive between frames: hover, pressed and focus in state_, the held
 * buttons, the last pointer position and modifiers, and a focus still to be revealed. Handlers set
 * redraw_ when the look changes, and take_redraw hands that flag to the window. frame_painted must
 * follow each new frame so that list views, pending reveals and hover catch up with elements that
 * moved.
 */
#include "ui/input/dispatcher.h"

#include <algorithm>
#include <utility>

#include "ui/element/uniform_list.h"
#include "ui/input/focus_order.h"
#include "ui/input/hit_test.h"
#include "ui/input/key_names.h"
#include "ui/input/scroll_into_view.h"

namespace nesk::ui {
namespace {

bool contains(const std::vector<int>& nodes, int node) { return std::ranges::find(nodes, node) != nodes.end(); }

// A listener with no button set takes every button. Its reach is then checked against whether its
// node was hit.
bool listens(const PointerListener& l, const PointerEvent& e, Phase phase, bool hit) {
  if (l.phase != phase || l.kind != e.kind) return false;
  if (l.button && *l.button != e.button) return false;
  switch (l.reach) {
    case Reach::Over: return hit;
    case Reach::Anywhere: return true;
    case Reach::Outside: return !hit;
  }
  return false;
}

// Whether some element styled for a state (hover, pressed) went in or out of it: only then does
// the window need a frame, so that moving over plain elements costs nothing.
bool state_look_changed(const Frame& frame, const std::vector<GlobalId>& before, const std::vector<GlobalId>& after,
                        std::optional<StyleRefinement> ElementData::*slot) {
  for (const Node& node : frame.tree.nodes()) {
    // Only nodes with a global id can be in the state sets, and only those styled for this state
    // change the look.
    if (node.global_id == 0 || !((*node.data).*slot)) continue;
    const bool was = std::ranges::find(before, node.global_id) != before.end();
    const bool is = std::ranges::find(after, node.global_id) != after.end();
    if (was != is) return true;
  }
  return false;
}

// Keeps hit order and drops nodes with no global id, since state between frames is keyed by id.
std::vector<GlobalId> ids_of(const ElementTree& tree, const std::vector<int>& nodes) {
  std::vector<GlobalId> ids;
  for (int n : nodes) {
    if (tree.node(n).global_id != 0) ids.push_back(tree.node(n).global_id);
  }
  return ids;
}

}  // namespace

void Dispatcher::pointer(Frame& frame, const PointerEvent& event) {
  pointer_ = event.position;
  // Modifiers pressed while another window had the keyboard show up first on the pointer.
  modifiers_changed(frame, event.modifiers);
  // Hover is recomputed only on moves; downs and ups reuse the hover set the last move left.
  const std::vector<int> hits = hit_nodes(frame.tree, frame.painted.hitboxes, event.position);
  if (event.kind == PointerKind::Move) set_hovered(frame, ids_of(frame.tree, hits));

  const std::optional<FocusKey> focused_before = state_.focused;
  // Held buttons are recorded so capture_lost can release them. A press ends keyboard mode.
  if (event.kind == PointerKind::Down) {
    held_.push_back(event.button);
    state_.keyboard_input = false;
    // Focus goes to the first hit, in hit_nodes order, that has a focus key. When none has one,
    // the focus stays.
    for (int n : hits) {
      if (frame.tree.node(n).focus_key) {
        set_focus(frame.tree.node(n).focus_key);
        break;
      }
    }
    // The pressed set becomes the elements hit, replacing the last one. A redraw is asked only
    // when a press-styled element went in or out.
    std::vector<GlobalId> pressed = ids_of(frame.tree, hits);
    if (state_look_changed(frame, state_.pressed, pressed, &ElementData::pressed_style)) redraw_ = true;
    state_.pressed = std::move(pressed);
  }
  EventContext context(window_);
  dispatch_pointer(frame, event, hits, context);
  apply_focus_request(frame, context);
  if (event.kind == PointerKind::Up) {
    std::erase(held_, event.button);
    // Clicks come before the pressed set is cleared, since dispatch_click only clicks elements
    // still in it.
    if (event.button == MouseButton::Left) dispatch_click(frame, event, hits);
    if (state_look_changed(frame, state_.pressed, {}, &ElementData::pressed_style)) redraw_ = true;
    state_.pressed.clear();
  }
  // Either the press or a listener's request may have moved the focus. A long list must then keep
  // building the row that now holds it.
  if (state_.focused != focused_before) remember_focused_rows(frame);
}

void Dispatcher::dispatch_pointer(Frame& frame, const PointerEvent& event, const std::vector<int>& hits,
                                  EventContext& context) {
  // One context spans both phases, so a capture listener that stops the event also skips every
  // bubble listener.
  const std::vector<int>& order = frame.painted.paint_order;
  for (int n : order) {
    for (const PointerListener& l : frame.tree.node(n).data->pointer_listeners) {
      if (!listens(l, event, Phase::Capture, contains(hits, n))) continue;
      l.handler(event, context);
      if (context.stopped()) return;
    }
  }
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    for (const PointerListener& l : frame.tree.node(*it).data->pointer_listeners) {
      if (!listens(l, event, Phase::Bubble, contains(hits, *it))) continue;
      l.handler(event, context);
      if (context.stopped()) return;
    }
  }
}

void Dispatcher::dispatch_click(Frame& frame, const PointerEvent& event, const std::vector<int>& hits) {
  EventContext context(window_);
  const ClickEvent click{event.position, event.modifiers, event.click_count, false};
  for (int n : hits) {
    const Node& node = frame.tree.node(n);
    // Only elements hit both at the down and now get the click.
    if (!node.data->on_click || !state_.is_pressed(node.global_id)) continue;
    node.data->on_click(click, context);
    if (context.stopped()) break;
  }
  apply_focus_request(frame, context);
}

void Dispatcher::apply_focus_request(const Frame& frame, const EventContext& context) {
  // The context keeps only the last request, so at most one focus change happens per event.
  const auto& request = context.focus_request();
  if (!request) return;
  switch (request->kind) {
    case FocusRequest::Kind::Focus: set_focus(request->key); break;
    case FocusRequest::Kind::Next: focus_next(frame, false); break;
    case FocusRequest::Kind::Previous: focus_next(frame, true); break;
    case FocusRequest::Kind::Blur: set_focus(std::nullopt); break;
  }
}

void Dispatcher::key_down(Frame& frame, std::uint32_t virtual_key, Modifiers modifiers, bool repeat) {
  modifiers_changed(frame, modifiers);
  if (is_modifier_key(virtual_key)) return;
  // Entering keyboard mode makes the focus show, which needs a frame even when the focus stays.
  if (!state_.keyboard_input) redraw_ = true;
  state_.keyboard_input = true;
  const std::optional<FocusKey> before = state_.focused;
  key_action(frame, KeyDownEvent{key_name(virtual_key), modifiers, repeat});
  if (state_.focused != before) reveal_focus(frame);
}

void Dispatcher::key_action(Frame& frame, const KeyDownEvent& event) {
  const int focused = find_focused(frame.tree, state_.focused);
  std::vector<int> path;  // root first
  // Walks parents up from the focused node, or from node 0 when nothing is focused. Inserting at
  // the front puts the root first. An empty tree gives an empty path.
  for (int n = focused < 0 ? 0 : focused; n >= 0 && frame.tree.size() > 0; n = frame.tree.node(n).parent) {
    path.insert(path.begin(), n);
  }
  EventContext context(window_);
  const bool handled = dispatch_key(frame, event, path, context);
  apply_focus_request(frame, context);
  if (handled) return;

  const Modifiers& modifiers = event.modifiers;
  const bool plain = !modifiers.control && !modifiers.alt && !modifiers.windows;
  // Tab with no Control, Alt or Windows moves the focus, and Shift reverses it. Space clicks only
  // with no modifiers at all, not on auto-repeat, and only when a node is focused.
  if (event.key == "tab" && plain) {
    focus_next(frame, modifiers.shift);
  } else if (event.key == "space" && !modifiers.any() && !event.repeat && focused >= 0) {
    activate(frame, focused);
  }
}

void Dispatcher::activate(Frame& frame, int n) {
  const Node& node = frame.tree.node(n);
  if (!node.data->on_click) return;
  const Rect& b = node.bounds;
  EventContext context(window_);
  // A made-up click at the centre of the bounds (x 10 and width 40 give x 30), with the current
  // modifiers, count 1 and from_keyboard set.
  node.data->on_click(ClickEvent{{b.x + b.width / 2, b.y + b.height / 2}, modifiers_, 1, true}, context);
  apply_focus_request(frame, context);
}

void Dispatcher::focus_from_keyboard(const Frame& frame, int node) {
  const std::optional<FocusKey>& key = frame.tree.node(node).focus_key;
  if (!key) return;
  if (!state_.keyboard_input) redraw_ = true;
  state_.keyboard_input = true;
  const std::optional<FocusKey> before = state_.focused;
  set_focus(key);
  if (state_.focused != before) reveal_focus(frame);
}

// Focus the keyboard moved scrolls into view: now when the frame holds the element, else once
// a frame does (a listener may focus what the next frame builds).
void Dispatcher::reveal_focus(const Frame& frame) {
  // Any earlier pending reveal is dropped; only the newest focus is revealed.
  reveal_.reset();
  remember_focused_rows(frame);
  if (!state_.focused) return;
  const int node = find_focused(frame.tree, state_.focused);
  // The focused element is not in this frame, so frame_painted retries with the next frame while
  // the focus stays the same.
  if (node < 0) {
    reveal_ = state_.focused;
  } else if (scroll_into_view(frame.tree, node, state_)) {
    redraw_ = true;
  }
}

// Runs the key listeners of the path, capture then bubble; true when one stopped the event.
bool Dispatcher::dispatch_key(Frame& frame, const KeyDownEvent& event, const std::vector<int>& path,
                              EventContext& context) {
  for (int n : path) {
    for (const KeyListener& l : frame.tree.node(n).data->key_listeners) {
      if (l.phase != Phase::Capture) continue;
      l.handler(event, context);
      if (context.stopped()) return true;
    }
  }
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    for (const KeyListener& l : frame.tree.node(*it).data->key_listeners) {
      if (l.phase != Phase::Bubble) continue;
      l.handler(event, context);
      if (context.stopped()) return true;
    }
  }
  return false;
}

void Dispatcher::key_up(Frame& frame, std::uint32_t virtual_key, Modifiers modifiers) {
  if (is_modifier_key(virtual_key)) modifiers_changed(frame, modifiers);
}

void Dispatcher::character(Frame& frame, wchar_t unit) {
  const int focused = find_focused(frame.tree, state_.focused);
  // Characters are dropped when this frame has no focused element or the focused element has no
  // handler.
  if (focused < 0) return;
  const CharacterHandler& handler = frame.tree.node(focused).data->on_character;
  if (!handler) return;
  EventContext context(window_);
  const std::optional<FocusKey> before = state_.focused;
  handler(CharacterEvent{unit}, context);
  apply_focus_request(frame, context);
  if (state_.focused != before) reveal_focus(frame);
}

void Dispatcher::modifiers_changed(Frame& frame, Modifiers modifiers) {
  // A repeat of the known modifiers is ignored, so listeners hear only changes. Handlers get no
  // context, so none can stop it.
  if (modifiers == modifiers_) return;
  modifiers_ = modifiers;
  const ModifiersChangedEvent event{modifiers};
  for (int n : frame.painted.paint_order) {
    for (const ModifiersHandler& handler : frame.tree.node(n).data->modifiers_listeners) handler(event);
  }
}

void Dispatcher::wheel(Frame& frame, Point position, float delta) {
  pointer_ = position;
  for (int n : hit_nodes(frame.tree, frame.painted.hitboxes, position)) {
    const Node& node = frame.tree.node(n);
    // Only scrolling elements with a global id take part, since offsets are kept by id.
    if (!node.data->style.scroll_y || node.global_id == 0) continue;
    // Turns that come before the next frame add up: start from the offset they left.
    const float current = std::clamp(state_.scroll_offset(node.global_id), 0.0f, node.scroll_max);
    // For example, range 100, offset 90 and delta 30 give 100. A further turn leaves it at 100 and
    // falls through to the next hit.
    const float offset = std::clamp(current + delta, 0.0f, node.scroll_max);
    if (offset == current) continue;  // at its end: the one around it may move
    state_.scroll_offsets[node.global_id] = offset;
    redraw_ = true;
    // Only one element scrolls per turn.
    return;
  }
}

void Dispatcher::capture_lost(Frame& frame) {
  // A release nobody saw: listeners get it where the pointer last was, but it clicks nothing.
  for (const MouseButton button : std::exchange(held_, {})) {
    PointerEvent release;
    release.kind = PointerKind::Up;
    // With no known pointer position, the releases go to the origin.
    release.position = pointer_.value_or(Point{});
    release.button = button;
    release.modifiers = modifiers_;
    const std::vector<int> hits = hit_nodes(frame.tree, frame.painted.hitboxes, release.position);
    EventContext context(window_);
    dispatch_pointer(frame, release, hits, context);
    apply_focus_request(frame, context);
  }
  // Pressed is cleared without dispatch_click, so nothing is clicked.
  if (state_look_changed(frame, state_.pressed, {}, &ElementData::pressed_style)) redraw_ = true;
  state_.pressed.clear();
}

void Dispatcher::focus_lost(Frame& frame) {
  // Leaving keyboard mode stops the focus showing, which needs a redraw only if it was showing.
  if (state_.keyboard_input) redraw_ = true;
  state_.keyboard_input = false;
  // Keys let go in another window never come here.
  modifiers_changed(frame, Modifiers{});
}

void Dispatcher::frame_painted(Frame& frame) {
  // List views come first. The pending reveal applies only if the focus has not moved on since.
  // Hover is then recomputed at the last pointer position.
  remember_lists(frame);
  if (reveal_ && reveal_ == state_.focused) reveal_focus(frame);
  reveal_.reset();
  if (pointer_) update_hover(frame);
}

// Keeps what each long list's frame found for the next one to build from, and asks for one
// more frame when this one guessed its view too short to fill (the first frame of a list).
void Dispatcher::remember_lists(const Frame& frame) {
  for (const Node& node : frame.tree.nodes()) {
    // Only nodes built as long lists that have a global id.
    if (!node.rows || node.global_id == 0) continue;
    const UniformRows& rows = *node.data->uniform_rows;
    // The visible height is the bounds minus padding and border. When the rows planned for it
    // reach outside those this frame built, one more frame is asked for.
    const float viewport = inset(node.bounds, padding_and_border(node.data->style)).height;
    state_.lists[node.global_id].viewport = viewport;
    const RowPlan needed = plan_rows(rows.count, rows.row_height, node.scroll_offset, viewport, std::nullopt);
    if (needed.seen_first < node.rows->first || needed.seen_end > node.rows->end) redraw_ = true;
  }
  remember_focused_rows(frame);
}

// Which row of each long list holds the focus: the next frames build it wherever the list
// scrolls, so that its keys still arrive and Tab from it reaches its neighbours.
void Dispatcher::remember_focused_rows(const Frame& frame) {
  const int focused = find_focused(frame.tree, state_.focused);
  for (int i = 0; i < frame.tree.size(); ++i) {
    const Node& node = frame.tree.node(i);
    if (!node.rows || node.global_id == 0) continue;
    // Lists that do not hold the focused node get no row.
    const std::optional<std::size_t> row = focused < 0 ? std::nullopt : frame.tree.row_holding(i, focused);
    // Writes only for lists that have a row or already have an entry, so a list that lost the
    // focus gets its row cleared.
    if (row || state_.lists.contains(node.global_id)) state_.lists[node.global_id].focused_row = row;
  }
}

void Dispatcher::pointer_left(Frame& frame) {
  // Forgetting the position also stops frame_painted from recomputing hover.
  pointer_.reset();
  set_hovered(frame, {});
}

void Dispatcher::update_hover(Frame& frame) {
  // Called only with a known pointer position.
  set_hovered(frame, ids_of(frame.tree, hit_nodes(frame.tree, frame.painted.hitboxes, *pointer_)));
}

void Dispatcher::set_hovered(Frame& frame, std::vector<GlobalId> hovered) {
  // The comparison is in order, so the same elements in a different hit order still count as a
  // change.
  if (hovered == state_.hovered) return;
  const std::vector<GlobalId> before = std::exchange(state_.hovered, std::move(hovered));
  if (state_look_changed(frame, before, state_.hovered, &ElementData::hover_style)) redraw_ = true;
  // Hover listeners are told in paint order, each with its own context whose stop and focus
  // requests are not acted on.
  for (int n : frame.painted.paint_order) {
    const Node& node = frame.tree.node(n);
    if (!node.data->on_hover || node.global_id == 0) continue;
    const bool was = std::ranges::find(before, node.global_id) != before.end();
    const bool is = state_.is_hovered(node.global_id);
    if (was != is) {
      EventContext context(window_);
      node.data->on_hover(is, context);
    }
  }
}

void Dispatcher::focus(FocusKey key) { set_focus(key); }

void Dispatcher::blur() { set_focus(std::nullopt); }

void Dispatcher::focus_next(const Frame& frame, bool backwards) {
  if (const auto next = next_tab_stop(frame.tree, state_.focused, backwards)) set_focus(next);
}

void Dispatcher::set_focus(std::optional<FocusKey> key) {
  // A redraw only on a real change, so repeated requests for the same focus cost nothing.
  if (state_.focused == key) return;
  state_.focused = key;
  redraw_ = true;
}

Cursor Dispatcher::cursor(const Frame& frame) const {
  if (!pointer_) return Cursor::Arrow;
  // The first hit node with a cursor style wins; when none has one, the arrow is used.
  for (int n : hit_nodes(frame.tree, frame.painted.hitboxes, *pointer_)) {
    if (const auto c = frame.tree.node(n).data->style.cursor) return *c;
  }
  return Cursor::Arrow;
}

// Returns the flag and clears it, so each change is reported once.
bool Dispatcher::take_redraw() { return std::exchange(redraw_, false); }

}  // namespace nesk::ui
