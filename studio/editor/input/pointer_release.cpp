/*
 * Finishes gestures. on_pointer_up takes the gesture out, leaving Idle, and dispatches by kind. A
 * region drag loads the chosen part of the capture. A draw finishes its annotation and either
 * commits or discards it. Other gestures commit their snapshot as one history step. end_gesture
 * replays a release at the last known pointer with the last Shift state, while on_deactivated
 * cancels instead.
 */
#include "core/document/annotation_geometry.h"
#include "core/document/text.h"
#include "studio/editor/editor_commands.h"
#include "studio/editor/editor_export.h"
#include "studio/editor/text_entry.h"
#include "studio/editor/window_capture.h"
#include "studio/editor/input/pointer_input.h"

namespace nesk::studio::editor {
namespace {

void release_region(Editor& e, const gesture::DragRegion& g, core::Point p) {
  // The end point is clamped to the capture size; Shift makes the area square around the anchor. A
  // click without a drag gives an empty rectangle and loads nothing.
  const core::IntRect bounds{0, 0, e.capture.size.width, e.capture.size.height};
  const core::Point end =
      e.shift ? core::constrain_square(bounds, g.anchor.x, g.anchor.y, p.x, p.y) : core::clamp_point(bounds, p.x, p.y);
  const core::IntRect r = core::intersect_rect(core::rect_from_points(g.anchor.x, g.anchor.y, end.x, end.y), bounds);
  if (!core::rect_is_empty(r)) load_capture(e, e.capture.image, r);
}

// Only these kinds are discarded when they end up empty, so a zero-length line or arrow is kept.
bool is_box(core::Tool kind) {
  return kind == core::Tool::Rectangle || kind == core::Tool::Ellipse || kind == core::Tool::Blur ||
         kind == core::Tool::Pixelate;
}

void release_draw(Editor& e, gesture::Draw& g, core::Point p) {
  core::Document& doc = *e.document;
  // Something took the stroke away under the gesture: nothing left to finish.
  if (doc.annotations.empty()) return;
  core::Annotation& a = doc.annotations.back();
  const core::Point raw = e.to_image(p);
  // The end is recomputed from the release position, so a release away from the last move still
  // lands there.
  const core::Point end = core::constrain_point(a, raw.x, raw.y, doc.crop, e.shift);
  const core::IntRect d0 = core::paint_bounds(a, core::measure_text);
  a.x1 = end.x;
  a.y1 = end.y;
  if ((a.kind == core::Tool::Brush || a.kind == core::Tool::Highlighter) && !a.points.view().empty()) {
    const core::Point last = a.points.view().back();
    // The release point is added only when it is farther than BRUSH_END_STEP from the last sample.
    if (core::distance(last.x, last.y, end.x, end.y) > BRUSH_END_STEP) a.points.edit().push_back(end);
  }
  const core::IntRect dirty = core::union_rect(d0, core::paint_bounds(a, core::measure_text));
  // A rectangle released at its start has empty bounds. Restoring the snapshot's list and crop
  // removes it without calling commit_state.
  if (is_box(a.kind) && core::rect_is_empty(core::annotation_bounds(a, core::measure_text))) {
    // An empty box is dropped without a trace in the history.
    doc.annotations = std::move(g.before.annotations);
    doc.crop = g.before.crop;
  } else {
    core::commit_state(doc, std::move(g.before));
  }
  invalidate(e, dirty);
}

}  // namespace

void on_pointer_up(Editor& e, const PointerUp& event) {
  e.shift = event.modifiers.shift;
  const core::Point p = event.position;
  // The gesture is taken out first, so anything reached during the release sees Idle, and a nested
  // end_gesture does nothing.
  Gesture taken = std::exchange(e.gesture, gesture::Idle{});
  // With no gesture, only the pointer is updated, and no redraw is asked for.
  if (std::holds_alternative<gesture::Idle>(taken)) {
    e.pointer = p;
    return;
  }
  if (auto* region = std::get_if<gesture::DragRegion>(&taken)) {
    release_region(e, *region, p);
  } else if (e.document) {
    if (auto* draw = std::get_if<gesture::Draw>(&taken)) {
      release_draw(e, *draw, p);
    } else {
      std::visit(
          [&](auto& g) {
            // The requires-checks pick, at compile time, which gesture types carry an index or a
            // snapshot. ResizeCrop has no index, so it always commits.
            if constexpr (requires { g.index; }) {
              // The entry went away under the gesture: its snapshot no longer describes a change.
              if (g.index >= e.document->annotations.size()) return;
            }
            if constexpr (requires { g.before; }) core::commit_state(*e.document, std::move(g.before));
          },
          taken);
    }
  }
  e.pointer = p;
  e.host.redraw();
}

void end_gesture(Editor& e) {
  if (std::holds_alternative<gesture::Idle>(e.gesture)) return;
  // Apart from Shift, the modifiers keep their defaults.
  ui::Modifiers last;
  last.shift = e.shift;
  on_pointer_up(e, PointerUp{e.pointer, last});
}

void on_deactivated(Editor& e) { cancel_gesture(e); }

}  // namespace nesk::studio::editor
