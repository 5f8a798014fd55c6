/*
 * Handles pointer movement and Shift changes. While a gesture runs and a document is open, a move
 * changes the document: move and resize gestures rebuild their annotation or the crop from the
 * snapshot taken at the press, and a draw gesture extends the last annotation. Only the area that
 * changed is repainted. With no document, a move only asks for an overlay redraw when the
 * highlighted region, window or monitor under the pointer changes. A move without the left button
 * held counts as a lost release and ends the gesture through on_pointer_up.
 */
#include <cmath>

#include "core/document/annotation_geometry.h"
#include "core/document/numeric.h"
#include "core/document/text.h"
#include "studio/editor/input/desktop_lookup.h"
#include "studio/editor/input/handle_geometry.h"
#include "studio/editor/input/pointer_input.h"

namespace nesk::studio::editor {
namespace {

// The area to render again, or none when the move changed nothing.
std::optional<core::IntRect> drag(Editor& e, core::Point old_pointer) {
  core::Document& doc = *e.document;
  // raw is the pointer in image pixels, left unclamped so that drawing can pass it to
  // constrain_point with the crop. Move and resize use q instead, which is clamped to the whole
  // image, so a drag past the edge pins to it.
  const core::Point raw = e.to_image(e.pointer);
  const core::Point q = core::clamp_point(core::image_rect(doc), raw.x, raw.y);
  // Paint bounds include text metrics. Each branch unions the bounds from before and after the
  // change, so both the old and the new appearance get repainted.
  const auto bounds = [](const core::Annotation& a) { return core::paint_bounds(a, core::measure_text); };
  // Entries are looked up by index: a gesture must not touch one that is no longer there.
  return std::visit(
      [&](auto& g) -> std::optional<core::IntRect> {
        using G = std::decay_t<decltype(g)>;
        if constexpr (std::is_same_v<G, gesture::Draw>) {
          // A draw gesture works on the last annotation, the one press_draw pushed. An empty list
          // means it is gone, so nothing changes.
          if (doc.annotations.empty()) return std::nullopt;
          core::Annotation& a = doc.annotations.back();
          const core::Point p = core::constrain_point(a, raw.x, raw.y, doc.crop, e.shift);
          // Freehand tools collect points; every other drawn kind only moves its end point x1,y1.
          if (a.kind == core::Tool::Brush || a.kind == core::Tool::Highlighter) {
            const auto& points = a.points.view();
            // Samples closer than BRUSH_MIN_STEP to the last kept point are dropped. For example,
            // last (10,10) and p (10.5,10.3) are about 0.58 apart, so no point is added and
            // nothing is redrawn.
            if (!points.empty() && core::distance(points.back().x, points.back().y, p.x, p.y) < BRUSH_MIN_STEP) {
              return std::nullopt;
            }
            a.x1 = p.x;
            a.y1 = p.y;
            a.points.edit().push_back(p);
            // Only the new segment needs repainting: from the previous pointer to p, grown by the
            // ceiling of the stroke size plus 3. A size of 4.2 gives n = 5 + 3 = 8.
            const core::Point prev = e.to_image(old_pointer);
            const std::int32_t n = core::to_i32_saturating(std::ceil(a.size)) + 3;
            return core::inflate_rect(core::rect_from_points(prev.x, prev.y, p.x, p.y), n);
          }
          const core::IntRect d0 = bounds(a);
          a.x1 = p.x;
          a.y1 = p.y;
          return core::union_rect(d0, bounds(a));
        } else if constexpr (std::is_same_v<G, gesture::Move>) {
          // The index must exist in both the live list and the snapshot; otherwise the move
          // changes nothing.
          if (g.index >= doc.annotations.size() || g.index >= g.before.annotations.size()) return std::nullopt;
          const core::IntRect d0 = bounds(doc.annotations[g.index]);
          // Always from the snapshot, so rounding never accumulates.
          core::Annotation copy = g.before.annotations[g.index];
          // The offset is the whole travel since the press. With start (100,50) and q (130,45),
          // the snapshot copy is shifted by (30,-5).
          core::translate_annotation(copy, q.x - g.start.x, q.y - g.start.y);
          doc.annotations[g.index] = std::move(copy);
          return core::union_rect(d0, bounds(doc.annotations[g.index]));
        } else if constexpr (std::is_same_v<G, gesture::ResizeAnnotation>) {
          if (g.index >= doc.annotations.size() || g.index >= g.before.annotations.size()) return std::nullopt;
          const core::IntRect d0 = bounds(doc.annotations[g.index]);
          core::Annotation copy = g.before.annotations[g.index];
          // The snapshot's bounds, with the dragged handle placed at q, give the target rectangle;
          // fit_annotation reshapes the copy to fit it.
          const core::IntRect b = core::annotation_bounds(copy, core::measure_text);
          core::fit_annotation(copy, rect_from_handle(b, g.handle, q.x, q.y), core::measure_text);
          doc.annotations[g.index] = std::move(copy);
          return core::union_rect(d0, bounds(doc.annotations[g.index]));
        } else if constexpr (std::is_same_v<G, gesture::ResizeCrop>) {
          const core::IntRect old = doc.crop;
          // The crop is rebuilt from the snapshot crop with the handle at q, then intersected with
          // the image so it never reaches past it.
          doc.crop = core::intersect_rect(rect_from_handle(g.before.crop, g.handle, q.x, q.y), core::image_rect(doc));
          // Only the annotations the crop change uncovers or hides paint differently.
          const core::IntRect changed = core::union_rect(old, doc.crop);
          // With no annotations this zero rectangle is still returned as a value, so the caller
          // still invalidates and redraws.
          core::IntRect dirty{0, 0, 0, 0};
          for (const core::Annotation& a : doc.annotations) {
            dirty = core::union_rect(dirty, core::intersect_rect(bounds(a), changed));
          }
          return dirty;
        } else {
          // Any other gesture, DragRegion among them, leaves the document alone and asks for no
          // redraw here.
          return std::nullopt;
        }
      },
      e.gesture);
}

// Whether what the overlay highlights differs between the two pointer positions.
bool overlay_changed(const Editor& e, core::Point old_pointer) {
  // In region mode only a running region drag changes the overlay, and then every move does.
  switch (e.capture_mode) {
    case core::CaptureMode::Region: return std::holds_alternative<gesture::DragRegion>(e.gesture);
    case core::CaptureMode::Window: {
      // Windows are compared by handle. The null test also catches moving between no window and a
      // window whose handle is null.
      const WindowInfo* before = window_at(e.capture, old_pointer);
      const WindowInfo* after = window_at(e.capture, e.pointer);
      return (before ? before->handle : nullptr) != (after ? after->handle : nullptr) || (before == nullptr) != (after == nullptr);
    }
    case core::CaptureMode::Screen:
      // A monitor that holds one of the two positions but not the other means the highlighted
      // monitor changed.
      for (const MonitorInfo& m : e.capture.monitors) {
        if (holds(e.capture, m.rect, old_pointer) != holds(e.capture, m.rect, e.pointer)) return true;
      }
      return false;
  }
  return false;
}

}  // namespace

void on_pointer_move(Editor& e, const PointerMove& event) {
  // Shift is stored first so that drag and an ending release both see the current state.
  e.shift = event.modifiers.shift;
  if (!std::holds_alternative<gesture::Idle>(e.gesture) && !event.left_held) {
    // The release never reached the window: end where the pointer was last seen.
    on_pointer_up(e, PointerUp{e.pointer, event.modifiers});
    return;
  }
  const core::Point old_pointer = e.pointer;
  e.pointer = event.position;
  // Once a document exists, drag alone decides whether to redraw; hover highlighting applies only
  // before a document is loaded.
  if (e.document) {
    if (const std::optional<core::IntRect> dirty = drag(e, old_pointer)) {
      invalidate(e, *dirty);
      e.host.redraw();
    }
    return;
  }
  // refresh_scheduled stays set until overlay_refreshed clears it, so further hover changes before
  // then do not ask again.
  if (overlay_changed(e, old_pointer) && !e.refresh_scheduled) {
    // At most one hover redraw per frame.
    e.refresh_scheduled = true;
    e.host.redraw();
  }
}

void overlay_refreshed(Editor& e) { e.refresh_scheduled = false; }

void on_modifiers(Editor& e, const ui::Modifiers& modifiers) {
  // Repeated events with Shift unchanged are ignored.
  if (modifiers.shift == e.shift) return;
  e.shift = modifiers.shift;
  // Only segments and boxes react to Shift during a draw. The move is replayed at the unchanged
  // pointer with the button held, so drag applies constrain_point again.
  if (std::holds_alternative<gesture::Draw>(e.gesture) &&
      (e.tool == core::Tool::Line || e.tool == core::Tool::Arrow || e.tool == core::Tool::Rectangle ||
       e.tool == core::Tool::Ellipse)) {
    on_pointer_move(e, PointerMove{e.pointer, true, modifiers});
  } else if (std::holds_alternative<gesture::DragRegion>(e.gesture)) {
    // A region drag only needs a repaint; release_region applies the square constraint at the
    // release.
    e.host.redraw();
  }
}

}  // namespace nesk::studio::editor
