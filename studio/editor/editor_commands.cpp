#include "studio/editor/editor_commands.h"

#include <algorithm>
#include <cstddef>

#include "core/document/annotation_geometry.h"
#include "core/document/text.h"
#include "studio/editor/text_entry.h"

namespace nesk::studio::editor {

void undo_redo(Editor& e, bool redo) {
  if (!e.document) return;
  const std::vector<core::Annotation> before = e.document->annotations;
  const bool changed = redo ? core::redo_step(*e.document) : core::undo_step(*e.document);
  if (!changed) return;
  e.selection.reset();
  // Everything of both lists paints again, which also covers a crop the step changed.
  invalidate(e, union_bounds(before, e.document->annotations));
}

void adjust_style(Editor& e, std::optional<core::Rgb> ink, float delta) {
  core::Annotation* selected = nullptr;
  if (e.document && e.selection && *e.selection < e.document->annotations.size()) {
    selected = &e.document->annotations[*e.selection];
  }
  const core::Tool kind = selected ? selected->kind : e.tool;
  if (ink) e.ink = *ink;
  float& remembered = e.sizes[static_cast<std::size_t>(kind)];
  remembered = std::clamp(remembered + delta, STYLE_SIZE_MIN, STYLE_SIZE_MAX);
  if (selected == nullptr) return;

  core::DocumentState before = core::current_state(*e.document);
  const core::IntRect a = core::paint_bounds(*selected, core::measure_text);
  if (ink) selected->color = *ink;
  // Resizing can make a text or a step number larger than the buttons' range; one step must not
  // shrink it to that range's end.
  if (delta != 0) selected->size = std::clamp(selected->size + delta, STYLE_SIZE_MIN, std::max(STYLE_SIZE_MAX, selected->size));
  const core::IntRect b = core::paint_bounds(*selected, core::measure_text);
  core::commit_state(*e.document, std::move(before));
  invalidate(e, core::union_rect(a, b));
}

void select_tool(Editor& e, core::Tool tool) {
  commit_text(e);
  e.options_open = tool != core::Tool::Select && tool == e.tool && !e.options_open;
  e.tool = tool;
  e.selection.reset();
  e.toast.reset();
  e.host.focus_canvas();
  e.host.redraw();
}

}  // namespace nesk::studio::editor
