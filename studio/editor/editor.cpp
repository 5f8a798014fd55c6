/*
 * Holds the editor's shared state logic: building the Editor from a desktop grab, choosing the
 * rectangle left undimmed, growing dirty areas around blurs, switching capture mode and cancelling
 * gestures. Every function takes the Editor by reference and reaches outside only through its
 * host, for saving and redrawing. invalidate accumulates into the dirty rectangle. cancel_gesture
 * restores the document snapshot a gesture carried, then marks the whole image dirty.
 */
#include "studio/editor/editor.h"

#include <cmath>

#include "core/document/annotation_geometry.h"
#include "core/document/blur.h"
#include "core/document/numeric.h"
#include "core/document/text.h"
#include "core/text_choice.h"
#include "studio/editor/input/desktop_lookup.h"

namespace nesk::studio::editor {
namespace {

// Rounds half away from zero, then saturates to the int32 range.
std::int32_t round_i32(float v) { return core::to_i32_saturating(core::round_half_away(v)); }
std::uint32_t round_u32(float v) {
  const float r = core::round_half_away(v);
  // Zero, negatives and NaN all give 0, since the negated comparison also catches NaN; 2.5 rounds
  // to 3.
  if (!(r > 0)) return 0;
  // Values at or beyond 4294967295 saturate to that maximum.
  return r >= 4294967295.0f ? 4294967295u : static_cast<std::uint32_t>(r);
}

}  // namespace

Editor::Editor(DesktopCapture grab, core::Settings copy, std::filesystem::path folder, design::Palette look, float window_scale,
               core::CaptureMode mode, EditorHost& editor_host, ui::Instant now)
    : capture(std::move(grab)),
      settings(std::move(copy)),
      data_dir(std::move(folder)),
      pill_state(std::make_shared<std::optional<design::PillSprings>>()),
      palette(look),
      capture_mode(mode),
      scale(window_scale),
      host(editor_host) {
  toolbar_motion.start = now;
  // The toolbar motion starts at rest, with from and target both 248, so nothing animates at
  // first.
  toolbar_motion.from.position = 248;
  toolbar_motion.target = 248;
  // Without a desktop image the tile list is empty rather than null.
  desktop_tiles = capture.image ? make_tiles(*capture.image) : std::make_shared<const std::vector<Tile>>();
  capture_tiles = std::make_shared<const std::vector<Tile>>();
  // The cursor in window pixels is its screen position minus the capture origin; for example, a
  // cursor at 2000,300 with origin -1920,0 gives 3920,300.
  pointer = {capture.cursor.x - static_cast<float>(capture.origin.x),
             capture.cursor.y - static_cast<float>(capture.origin.y)};
  // The toolbar sits centred near the top of the monitor that held the cursor at capture time.
  const core::IntRect on = to_window_rect(capture, monitor_rect_at(capture, pointer));
  // The offset is logical, so it is scaled: 18 logical px at scale 1.5 puts the anchor 27 physical
  // px below the monitor's top.
  toolbar_anchor = {static_cast<float>(on.x) + static_cast<float>(on.width) * 0.5f,
                    static_cast<float>(on.y) + TOOLBAR_TOP_OFFSET * scale};
}

std::optional<core::IntRect> highlight_rect(const Editor& e) {
  // While editing, the crop in image pixels maps to window pixels by zoom and offset; for example,
  // crop x 100 at zoom 2 and offset 10 gives 210.
  if (e.document) {
    const core::IntRect& crop = e.document->crop;
    return core::IntRect{round_i32(static_cast<float>(crop.x) * e.zoom + e.offset.x),
                         round_i32(static_cast<float>(crop.y) * e.zoom + e.offset.y),
                         round_u32(static_cast<float>(crop.width) * e.zoom), round_u32(static_cast<float>(crop.height) * e.zoom)};
  }
  if (const auto* drag = std::get_if<gesture::DragRegion>(&e.gesture)) {
    const core::IntRect bounds{0, 0, e.capture.size.width, e.capture.size.height};
    // With shift held the end point is constrained to a square; otherwise it is clamped to the
    // capture, and the final rectangle is clipped to it as well.
    const core::Point end = e.shift ? core::constrain_square(bounds, drag->anchor.x, drag->anchor.y, e.pointer.x, e.pointer.y)
                                    : core::clamp_point(bounds, e.pointer.x, e.pointer.y);
    return core::intersect_rect(core::rect_from_points(drag->anchor.x, drag->anchor.y, end.x, end.y), bounds);
  }
  switch (e.capture_mode) {
    // Region mode highlights nothing until a drag starts.
    case core::CaptureMode::Region: return std::nullopt;
    case core::CaptureMode::Window:
      if (const WindowInfo* w = window_at(e.capture, e.pointer)) return to_window_rect(e.capture, w->rect);
      return std::nullopt;
    case core::CaptureMode::Screen:
      if (const MonitorInfo* m = monitor_at(e.capture, e.pointer)) return to_window_rect(e.capture, m->rect);
      return std::nullopt;
  }
  // This is reached only for a mode value outside the enum's cases.
  return std::nullopt;
}

void invalidate(Editor& e, core::IntRect rect) {
  // An empty rectangle adds nothing to the dirty area.
  if (core::rect_is_empty(rect)) return;
  if (e.document) {
    for (const core::Annotation& a : e.document->annotations) {
      // Only blur and pixelate annotations can widen the area.
      if (a.kind != core::Tool::Blur && a.kind != core::Tool::Pixelate) continue;
      const core::IntRect b = core::intersect_rect(core::annotation_bounds(a, core::measure_text), e.document->crop);
      // rect grows as the loop runs, so each later effect is tested against the grown area.
      if (core::rect_is_empty(core::intersect_rect(rect, b))) continue;
      // The same reach the renderer gives the annotation.
      rect = core::union_rect(rect, core::intersect_rect(core::inflate_rect(rect, core::blur_margin(a.size)), b));
    }
  }
  // The result is merged into any pending dirty area.
  e.dirty = e.dirty ? core::union_rect(*e.dirty, rect) : rect;
}

void set_capture_mode(Editor& e, core::CaptureMode mode) {
  // Nothing happens when the mode is unchanged or while a window capture is running.
  if (mode == e.capture_mode || e.capturing_window) return;
  // The gesture in progress ends before the mode changes.
  cancel_gesture(e);
  e.capture_mode = mode;
  const core::Status saved = e.host.save_capture_mode(mode);
  // A successful save clears any earlier toast, including a previous failure message.
  if (saved) {
    e.toast.reset();
  } else {
    e.toast = tr(e, "Не удалось запомнить режим", "Could not remember capture mode") + " · " + saved.error().message;
  }
  e.host.redraw();
}

core::IntRect union_bounds(const std::vector<core::Annotation>& before, const std::vector<core::Annotation>& after) {
  core::IntRect acc{0, 0, 0, 0};
  // Both lists go into one rectangle, so an edit's old and new extents are covered together.
  for (const auto* list : {&before, &after}) {
    for (const core::Annotation& a : *list) acc = core::union_rect(acc, core::paint_bounds(a, core::measure_text));
  }
  return acc;
}

void cancel_gesture(Editor& e) {
  // The gesture is taken out first, so the editor is Idle from here even on an early return.
  Gesture taken = std::exchange(e.gesture, gesture::Idle{});
  if (std::holds_alternative<gesture::Idle>(taken)) return;
  // A region drag changed no document, so only a redraw is needed.
  if (std::holds_alternative<gesture::DragRegion>(taken)) {
    e.host.redraw();
    return;
  }
  const core::DocumentState* before = std::visit(
      [](const auto& g) -> const core::DocumentState* {
        // A gesture type with a `before` member gives its snapshot; every other type gives null.
        if constexpr (requires { g.before; }) {
          return &g.before;
        } else {
          return nullptr;
        }
      },
      taken);
  // Annotations and crop both go back to the snapshot, and the whole image is marked dirty because
  // the crop may have moved.
  if (e.document && before != nullptr) {
    e.document->annotations = before->annotations;
    e.document->crop = before->crop;
    invalidate(e, core::image_rect(*e.document));
  }
  e.host.redraw();
}

}  // namespace nesk::studio::editor
