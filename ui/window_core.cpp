/*
 * Keeps one window's frame state: its size and scale, the views it watches, and the last rendered
 * frame, which render rebuilds from the root builder and the input methods hand to the dispatcher.
 * Callers change state through resize, watch, focus or input, see whether a frame is due, then
 * call render, which clears that flag before any step that may set it again.
 */
#include "ui/window_core.h"

namespace nesk::ui {

WindowCore::WindowCore(RenderRoot render_root, TextMeasurer& measurer, ResolvedText window_text)
    : render_root_(std::move(render_root)), measurer_(measurer), window_text_(std::move(window_text)) {}

void WindowCore::resize(Size logical, float scale) {
  // An unchanged size and scale leaves frame_due_ as it was, so repeated resize messages cost no
  // frame.
  if (logical == size_ && scale == scale_) return;
  size_ = logical;
  scale_ = scale;
  frame_due_ = true;
}

void WindowCore::watch(ViewRegistry& registry, ViewId view) {
  // The subscription is kept in watches_; a notify of any other view is ignored.
  watches_.push_back(registry.on_notify([this, view](ViewId id) {
    if (id == view) frame_due_ = true;
  }));
}

const DisplayList& WindowCore::render() {
  // Cleared first so that an animation request or a hover change found during this render can set
  // it again.
  frame_due_ = false;
  RenderContext context(size_, scale_, dispatcher_.state(), keyed_state_);
  frame_ = render_frame(render_root_(context), dispatcher_.state(), size_, measurer_, window_text_);
  keyed_state_.end_frame();
  if (context.animation_requested()) frame_due_ = true;
  frame_at_ = context.frame_at();
  // Elements may have moved under a pointer that did not: hover follows the new frame, and if
  // that changes the look, one more frame shows it.
  dispatcher_.frame_painted(*frame_);
  if (dispatcher_.take_redraw()) frame_due_ = true;
  return frame_->painted.list;
}

void WindowCore::pointer(const PointerEvent& event) {
  with_frame([&](Frame& f) { dispatcher_.pointer(f, event); });
}

void WindowCore::pointer_left() {
  with_frame([&](Frame& f) { dispatcher_.pointer_left(f); });
}

void WindowCore::wheel(Point position, float delta) {
  with_frame([&](Frame& f) { dispatcher_.wheel(f, position, delta); });
}

void WindowCore::key_down(std::uint32_t virtual_key, Modifiers modifiers, bool repeat) {
  with_frame([&](Frame& f) { dispatcher_.key_down(f, virtual_key, modifiers, repeat); });
}

void WindowCore::character(wchar_t unit) {
  with_frame([&](Frame& f) { dispatcher_.character(f, unit); });
}

void WindowCore::key_up(std::uint32_t virtual_key, Modifiers modifiers) {
  with_frame([&](Frame& f) { dispatcher_.key_up(f, virtual_key, modifiers); });
}

void WindowCore::focus(FocusKey key) {
  dispatcher_.focus(key);
  if (dispatcher_.take_redraw()) frame_due_ = true;
}

Cursor WindowCore::cursor() const { return frame_ ? dispatcher_.cursor(*frame_) : Cursor::Arrow; }

}  // namespace nesk::ui
