/*
 * Keyboard edits, each one history step. The state is captured with current_state before the
 * change and passed to commit_state after it, and the area painted before and after the change is
 * invalidated. nudge moves the selected annotation or one crop handle. delete_selected erases the
 * selected annotation.
 */
#include "studio/editor/input/key_edits.h"

#include "core/document/annotation_geometry.h"
#include "core/document/text.h"
#include "studio/editor/input/handle_geometry.h"

namespace nesk::studio::editor {
namespace {

// A horizontal arrow on a top or bottom edge moves a side instead, and a vertical arrow on a
// side moves the top or bottom; corners stay.
Handle to_axis(Handle h, float dx, float dy) {
  // With crop_handle Top, a left arrow yields Left, so the arrow moves the left side rather than
  // sliding the top edge.
  if (dx != 0 && (h == Handle::Top || h == Handle::Bottom)) return dx < 0 ? Handle::Left : Handle::Right;
  if (dy != 0 && (h == Handle::Right || h == Handle::Left)) return dy < 0 ? Handle::Top : Handle::Bottom;
  return h;
}

}  // namespace

void nudge(Editor& e, float dx, float dy) {
  if (!e.document) return;
  core::Document& doc = *e.document;
  core::DocumentState before = core::current_state(doc);
  core::IntRect dirty;
  if (e.selection) {
    // For a selection index past the end, nothing is committed and the snapshot is dropped.
    if (*e.selection >= doc.annotations.size()) return;
    core::Annotation& a = doc.annotations[*e.selection];
    const core::IntRect d0 = core::paint_bounds(a, core::measure_text);
    core::translate_annotation(a, dx, dy);
    dirty = core::union_rect(d0, core::paint_bounds(a, core::measure_text));
  } else {
    const core::IntRect image = core::image_rect(doc);
    // The switched handle is stored, so the following arrows keep moving the same edge.
    e.crop_handle = to_axis(e.crop_handle, dx, dy);
    const core::Point p = handle_point(doc.crop, e.crop_handle);
    const core::Point t = core::clamp_point(image, p.x + dx, p.y + dy);
    const core::IntRect old = doc.crop;
    // The target is clamped to the image, and the result is intersected with it, so the crop never
    // leaves the image.
    doc.crop = core::intersect_rect(rect_from_handle(doc.crop, e.crop_handle, t.x, t.y), image);
    dirty = core::union_rect(old, doc.crop);
  }
  core::commit_state(doc, std::move(before));
  invalidate(e, dirty);
}

void delete_selected(Editor& e) {
  // The selection is taken out first, so it is cleared even when the function returns early.
  const std::optional<std::size_t> taken = std::exchange(e.selection, std::nullopt);
  if (!e.document || !taken || *taken >= e.document->annotations.size()) return;
  core::Document& doc = *e.document;
  core::DocumentState before = core::current_state(doc);
  // The bounds are measured before the erase, while the annotation still exists.
  const core::IntRect gone = core::paint_bounds(doc.annotations[*taken], core::measure_text);
  doc.annotations.erase(doc.annotations.begin() + static_cast<std::ptrdiff_t>(*taken));
  core::commit_state(doc, std::move(before));
  invalidate(e, gone);
}

}  // namespace nesk::studio::editor
