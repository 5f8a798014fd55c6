/*
 * Builds one window's frames and routes its input. render() turns the root builder's element into
 * an ElementTree, adds the shown tooltip as an overlay, lays it out with FlexLayout, paints it and
 * keeps it as the Frame that later input is hit-tested against. Input calls reach the dispatcher
 * through with_frame, and any redraw it reports, like any tooltip timer action, sets frame_due_,
 * which the adapter reads through needs_frame(). frame_at() gives the earliest of three times: the
 * paced animation frame, the time the last frame asked for and the tooltip deadline.
 */
#include "ui/view/window_core.h"

#include <string>

#include "ui/element/flex_layout.h"
#include "ui/view/tooltip_placement.h"

namespace nesk::ui {
namespace {

// A static-lifetime clock, so the default clock_ pointer stays valid for as long as any window
// exists.
const SteadyClock kSystemClock;

// The tooltip timer keys its element by this decimal string of its global id, which lets a key
// from one frame be matched against another frame's nodes.
std::string tooltip_key(GlobalId id) { return std::to_string(id); }

// A linear scan that returns the first node in tree order that has a tooltip and the given key, or
// null when there is none.
const Node* tooltip_owner(const ElementTree& tree, const std::string& key) {
  for (const Node& n : tree.nodes()) {
    if (n.data && n.data->tooltip && tooltip_key(n.global_id) == key) return &n;
  }
  return nullptr;
}

}  // namespace

WindowCore::WindowCore(RenderRoot render_root, TextMeasurer& measurer, ResolvedText window_text, Globals& globals)
    : render_root_(std::move(render_root)),
      measurer_(measurer),
      window_text_(std::move(window_text)),
      globals_(globals),
      clock_(&kSystemClock) {
  // Gives the dispatcher this window's private WindowAccess side: globals, the clock, frame
  // requests and redraw_for.
  dispatcher_.attach(*this);
}

// True while the last frame asked to animate, or while the frame scheduler still wants frames at
// the current time (for example, a view inside a redraw_for period).
bool WindowCore::animating() const { return animating_ || frames_.frame_wanted(clock_->now()); }

std::optional<Instant> WindowCore::frame_at() const {
  std::optional<Instant> at = frame_at_;
  // The earliest time wins. For example, if the frame started at 100 ms and the last frame asked
  // for 150 ms, an animating window is due at about 116.7 ms.
  if (animating() && (!at || frame_started_ + FRAME_PERIOD < *at)) at = frame_started_ + FRAME_PERIOD;
  if (const auto due = tooltip_timer_.deadline(); due && (!at || *due < *at)) at = due;
  return at;
}

void WindowCore::resize(Size logical, float scale) {
  // An unchanged size and scale asks for no frame.
  if (logical == size_ && scale == scale_) return;
  size_ = logical;
  scale_ = scale;
  frame_due_ = true;
}

void WindowCore::watch(ViewRegistry& registry, ViewId view) {
  // The subscription lives in watches_, so it ends with the window; notifies for other view ids
  // are ignored.
  watches_.push_back(registry.on_notify([this, view](ViewId id) {
    if (id == view) frame_due_ = true;
  }));
}

const DisplayList& WindowCore::render() {
  // Cleared before building, so a request made while this frame is built (a tooltip tick, a hover
  // change) leaves one more frame due.
  frame_due_ = false;
  const Instant now = clock_->now();
  // The base from which frame_at() paces the next animation frame.
  frame_started_ = now;
  (void)frames_.begin_frame(now);  // the window draws its whole root, whichever views asked
  // Any action the tick returns marks a frame due and drops the anchor, so add_tooltip takes the
  // anchor again.
  apply(tooltip_timer_.tick(now));
  RenderContext context(now, size_, scale_, dispatcher_.state(), keyed_state_, animations_, globals_);
  ElementTree tree(render_root_(context), dispatcher_.state(), window_text_);
  // The tip goes in before layout so that layout can size it; it is only moved into place
  // afterwards.
  const std::optional<int> tip = add_tooltip(tree);
  FlexLayout(tree, measurer_).run(size_, context);
  // Reset on every frame, so tooltip_bounds() describes only this frame's tip.
  tooltip_bounds_.reset();
  if (tip) place_tooltip_node(tree, *tip);
  PaintedFrame painted = paint(tree, context);
  // The previous frame is replaced only here; until now add_tooltip could still read its tree.
  frame_ = Frame{std::move(tree), std::move(painted)};
  ++frame_number_;
  keyed_state_.end_frame();
  animations_.end_frame();
  // What this frame asked for decides what animating() and frame_at() report until the next
  // render.
  animating_ = context.animation_requested();
  frame_at_ = context.frame_at();
  // Elements may have moved under a pointer that did not: hover follows the new frame, and if
  // that changes the look, one more frame shows it.
  dispatcher_.frame_painted(*frame_);
  if (dispatcher_.take_redraw()) frame_due_ = true;
  return frame_->painted.list;
}

std::optional<int> WindowCore::add_tooltip(ElementTree& tree) {
  if (!tooltip_timer_.shown()) return std::nullopt;
  // Anchored where the element was in the frame the pointer saw when the tip showed.
  if (!tooltip_anchor_ && frame_) {
    // At this point frame_ still holds the previous frame. Once taken, the anchor is kept until
    // apply() or the branch below resets it.
    if (const Node* seen = tooltip_owner(frame_->tree, tooltip_timer_.key())) tooltip_anchor_ = seen->bounds;
  }
  const Node* owner = tooltip_owner(tree, tooltip_timer_.key());
  if (!owner || !tooltip_anchor_) {
    // Its element left the window (a page changed under a resting pointer): the tip goes with
    // it instead of hanging from an empty anchor for a frame.
    (void)tooltip_timer_.pointer_left();
    tooltip_anchor_.reset();
    return std::nullopt;
  }
  // The owner's tooltip builder makes the tip, marked as a tooltip role and laid out as an
  // absolute overlay, so it does not push its siblings.
  Element tip = owner->data->tooltip().role(Role::Tooltip).absolute().overlay();
  return tree.append_to_root(std::move(tip), dispatcher_.state());
}

void WindowCore::place_tooltip_node(ElementTree& tree, int tip) {
  const Rect& laid_out = tree.node(tip).bounds;
  // The tip keeps the size that layout gave it; only its position comes from place_tooltip.
  const Rect placed = place_tooltip(*tooltip_anchor_, {laid_out.width, laid_out.height}, size_);
  const float dx = placed.x - laid_out.x;
  const float dy = placed.y - laid_out.y;
  // Every node in the tip's subtree, from tip up to but not including subtree_end, moves by the
  // same offset. For example, a tip laid out at x 0 and placed at x 120 adds 120 to each node's x.
  for (int i = tip; i < tree.node(tip).subtree_end; ++i) {
    tree.node(i).bounds.x += dx;
    tree.node(i).bounds.y += dy;
  }
  tooltip_bounds_ = placed;
}

// A press acts on the timer directly; any other pointer event looks for the hovered element that
// has a tooltip.
void WindowCore::follow_tooltip(const PointerEvent* press) {
  if (press) {
    apply(tooltip_timer_.pressed());
    return;
  }
  const std::vector<Node>& nodes = frame_->tree.nodes();
  // In reverse, so the last hovered node in tree order that has a tooltip is the one the timer
  // follows.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    if (it->data && it->data->tooltip && dispatcher_.state().is_hovered(it->global_id)) {
      const std::optional<Instant> before = tooltip_timer_.deadline();
      apply(tooltip_timer_.pointer_over(tooltip_key(it->global_id), clock_->now()));
      // A new wait: one frame passes its deadline on to the adapter as a timed frame.
      if (tooltip_timer_.deadline() != before) frame_due_ = true;
      return;
    }
  }
  // No hovered element has a tooltip, so the timer hears that the pointer left.
  apply(tooltip_timer_.pointer_left());
}

void WindowCore::pointer(const PointerEvent& event) {
  with_frame([&](Frame& f) { dispatcher_.pointer(f, event); });
  // Only once a frame exists, because follow_tooltip reads frame_->tree.
  if (frame_) follow_tooltip(event.kind == PointerKind::Down ? &event : nullptr);
}

void WindowCore::pointer_left() {
  with_frame([&](Frame& f) { dispatcher_.pointer_left(f); });
  // Unlike the dispatcher call, this runs even before the first frame.
  apply(tooltip_timer_.pointer_left());
}

void WindowCore::capture_lost() {
  with_frame([&](Frame& f) { dispatcher_.capture_lost(f); });
}

void WindowCore::focus_lost() {
  with_frame([&](Frame& f) { dispatcher_.focus_lost(f); });
}

void WindowCore::wheel(Point position, float delta) {
  with_frame([&](Frame& f) { dispatcher_.wheel(f, position, delta); });
}

void WindowCore::key_down(std::uint32_t virtual_key, Modifiers modifiers, bool repeat) {
  render_due_frame();
  with_frame([&](Frame& f) { dispatcher_.key_down(f, virtual_key, modifiers, repeat); });
}

void WindowCore::character(wchar_t unit) {
  render_due_frame();
  with_frame([&](Frame& f) { dispatcher_.character(f, unit); });
}

void WindowCore::key_up(std::uint32_t virtual_key, Modifiers modifiers) {
  render_due_frame();
  with_frame([&](Frame& f) { dispatcher_.key_up(f, virtual_key, modifiers); });
}

void WindowCore::focus(FocusKey key) {
  // Focus by key needs no frame, so it reaches the dispatcher directly.
  dispatcher_.focus(key);
  if (dispatcher_.take_redraw()) frame_due_ = true;
}

void WindowCore::activate(int node) {
  with_frame([&](Frame& f) { dispatcher_.activate(f, node); });
}

void WindowCore::focus_node(int node) {
  with_frame([&](Frame& f) { dispatcher_.focus_from_keyboard(f, node); });
}

void WindowCore::set_value(int node, float value) {
  if (!frame_) return;
  // Copied first: the request may change what builds the next frame, never this one.
  const std::function<void(float)> set = frame_->tree.node(node).data->accessibility.set_value;
  if (set) set(value);
}

// Before the first frame there are no hitboxes to ask, so the cursor is the arrow.
Cursor WindowCore::cursor() const { return frame_ ? dispatcher_.cursor(*frame_) : Cursor::Arrow; }

}  // namespace nesk::ui
