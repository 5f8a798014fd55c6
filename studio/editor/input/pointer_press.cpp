/*
 * Starts gestures on a left-button press. Before a document exists, the press picks what to
 * capture: it starts a region drag, takes the window under the pointer, or loads the monitor under
 * it. With a document, the Select tool tries handles first and then annotations, while every other
 * tool creates an annotation at the press. Each gesture stores the document state at the press, so
 * the release can commit the whole change as one history step.
 */
#include <algorithm>

#include "core/document/annotation_geometry.h"
#include "core/document/numeric.h"
#include "core/document/text.h"
#include "studio/editor/editor_commands.h"
#include "studio/editor/editor_export.h"
#include "studio/editor/text_entry.h"
#include "studio/editor/window_capture.h"
#include "studio/editor/input/desktop_lookup.h"
#include "studio/editor/input/handle_geometry.h"
#include "studio/editor/input/pointer_input.h"

namespace nesk::studio::editor {
namespace {

void pick(Editor& e) {
  switch (e.capture_mode) {
    case core::CaptureMode::Region:
      // The anchor is the pointer rounded half away from zero: (10.5, 3.4) gives (11, 3).
      e.gesture = gesture::DragRegion{{core::round_half_away(e.pointer.x), core::round_half_away(e.pointer.y)}};
      break;
    case core::CaptureMode::Window:
      if (const WindowInfo* w = window_at(e.capture, e.pointer)) {
        pick_window(e, *w);
      } else {
        e.toast = tr(e, "Выберите видимое окно", "Choose a visible window");
      }
      break;
    case core::CaptureMode::Screen:
      if (const MonitorInfo* m = monitor_at(e.capture, e.pointer)) {
        // The desktop image is loaded, cut to the monitor's rectangle. A press outside every
        // monitor does nothing.
        load_capture(e, e.capture.image, to_window_rect(e.capture, m->rect));
      }
      break;
  }
}

void press_select(Editor& e, const PointerDown& event, core::Point u) {
  core::Document& doc = *e.document;
  // The hit radius is scaled by scale/zoom so handles keep the same size on screen. At scale 2 and
  // zoom 4, the radius is half of HANDLE_HIT_RADIUS in image pixels.
  const float r = HANDLE_HIT_RADIUS * e.scale / e.zoom;
  // The selection's handles win over the crop's; with a selection the crop's are not tried.
  if (e.selection && *e.selection < doc.annotations.size()) {
    const std::size_t i = *e.selection;
    if (auto h = handle_hit(u.x, u.y, r, core::annotation_bounds(doc.annotations[i], core::measure_text))) {
      // crop_handle records the handle hit, including an annotation's handle.
      e.crop_handle = *h;
      e.gesture = gesture::ResizeAnnotation{i, core::current_state(doc), *h};
      return;
    }
  } else if (auto h = handle_hit(u.x, u.y, r, doc.crop)) {
    e.crop_handle = *h;
    e.gesture = gesture::ResizeCrop{core::current_state(doc), *h};
    return;
  }
  // A press outside the crop, or with no annotations, clears the selection and starts nothing.
  if (doc.annotations.empty() || !core::rect_contains(doc.crop, u.x, u.y)) {
    e.selection.reset();
    return;
  }
  // The search runs from the last entry to the first, so where entries overlap, the one added
  // later wins.
  for (std::size_t j = doc.annotations.size(); j-- > 0;) {
    const core::Annotation& a = doc.annotations[j];
    if (!core::hit_test(a, u.x, u.y, r, core::measure_text)) continue;
    e.selection = j;
    // A double click on text reopens it for editing instead of moving it; the selection is still
    // set.
    if (event.click_count >= 2 && a.kind == core::Tool::Text) {
      begin_text(e, {a.x0, a.y0}, j);
    } else {
      e.gesture = gesture::Move{core::current_state(doc), u, j};
    }
    return;
  }
  e.selection.reset();
}

// The result is one more than the highest step number, not the count: steps 1, 2 and 5 give 6, and
// no steps give 1.
std::uint32_t next_step_number(const std::vector<core::Annotation>& list) {
  std::uint32_t top = 0;
  for (const core::Annotation& a : list) {
    if (a.kind == core::Tool::StepNumber) top = std::max(top, a.number);
  }
  return top + 1;
}

void press_draw(Editor& e, core::Point u) {
  core::Document& doc = *e.document;
  // Presses outside the crop draw nothing.
  if (!core::rect_contains(doc.crop, u.x, u.y)) return;
  if (e.tool == core::Tool::Text) {
    begin_text(e, u);
    return;
  }
  core::Point start = u;
  if (e.tool == core::Tool::Rectangle || e.tool == core::Tool::Ellipse) {
    // Boxes start on a whole pixel inside the crop; other tools keep the exact point.
    start = core::clamp_point(doc.crop, core::round_half_away(u.x), core::round_half_away(u.y));
  }
  core::DocumentState before = core::current_state(doc);
  // sizes is indexed by the tool's enum value, so it needs an entry for each tool.
  core::Annotation a = core::new_annotation(e.tool, start.x, start.y, e.sizes[static_cast<std::size_t>(e.tool)], e.ink);
  if (e.tool == core::Tool::StepNumber) a.number = next_step_number(doc.annotations);
  // The bounds are measured before the annotation is moved into the list.
  const core::IntRect d = core::paint_bounds(a, core::measure_text);
  doc.annotations.push_back(std::move(a));
  // A step number sets no gesture, so its release finds Idle and does nothing.
  if (e.tool == core::Tool::StepNumber) {
    // Complete with the press: one history step at once.
    core::commit_state(doc, std::move(before));
  } else {
    e.gesture = gesture::Draw{std::move(before)};
  }
  invalidate(e, d);
}

}  // namespace

void on_pointer_down(Editor& e, const PointerDown& event) {
  // Other buttons, and presses during a window capture, are ignored; a running gesture is left as
  // it is.
  if (event.button != ui::MouseButton::Left || e.capturing_window) return;
  if (std::holds_alternative<gesture::DragRegion>(e.gesture)) {
    // A lost release: the new press starts the drag over.
    e.gesture = gesture::Idle{};
  } else {
    // A lost release: the running gesture ends where the pointer was last seen.
    end_gesture(e);
  }
  // The pointer and Shift are updated only after the old gesture ended, so that gesture ends at
  // its last seen position.
  e.pointer = event.position;
  e.shift = event.modifiers.shift;
  e.toast.reset();
  // An open text entry is applied before the press acts; begin_text may then open another one.
  if (e.text_edit) commit_text(e);
  e.host.focus_canvas();
  if (!e.document) {
    pick(e);
  } else {
    e.options_open = false;
    const core::Point u = e.to_image(e.pointer);
    if (e.tool == core::Tool::Select) {
      press_select(e, event, u);
    } else {
      press_draw(e, u);
    }
  }
  e.host.redraw();
}

}  // namespace nesk::studio::editor
