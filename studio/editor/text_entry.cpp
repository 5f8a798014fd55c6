/*
 * Manages the one text field the host holds. begin_text opens the field with the existing text and
 * records the target. commit_text reads the field, writes the text into that annotation or a new
 * one, and commits one history step. drop_text closes the field without applying it. The target
 * keeps a copy of the annotation as it was when the entry opened, so the commit can tell whether
 * the annotation changed since.
 */
#include "studio/editor/text_entry.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/document/annotation_geometry.h"
#include "core/document/text.h"
#include "core/unicode.h"

namespace nesk::studio::editor {
namespace {

// Unicode White_Space.
bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// An empty string counts as blank too, so committing nothing changes nothing.
bool is_blank(const std::string& text) {
  const std::u32string scalars = core::to_scalars(text);
  return std::all_of(scalars.begin(), scalars.end(), is_white_space);
}

}  // namespace

void begin_text(Editor& e, core::Point pos, std::optional<std::size_t> existing) {
  TextTarget target = NewText{};
  std::string initial;
  // With no document, or an index out of range, the entry becomes new text at pos.
  if (existing && e.document && *existing < e.document->annotations.size()) {
    const core::Annotation& annotation = e.document->annotations[*existing];
    initial = annotation.text;
    // The copy is compared against the live entry at commit time.
    target = ExistingText{*existing, annotation};
  }
  // The host holds one field: the old one goes before the new one opens.
  if (e.text_edit) e.host.release_text_field();
  e.host.open_text_field(initial, tr(e, "Текст на снимке", "Screenshot text"));
  e.text_edit = TextEdit{std::move(target), pos};
  e.host.redraw();
}

void commit_text(Editor& e) {
  if (!e.text_edit) return;
  // text_edit is cleared first, so a nested commit_text returns at once.
  const TextEdit entry = *std::exchange(e.text_edit, std::nullopt);
  const std::string text = e.host.text_field_value();
  if (!is_blank(text) && e.document) {
    core::Document& doc = *e.document;
    core::DocumentState before = core::current_state(doc);
    // An undo or redo since the entry opened may have put another annotation at its index, or
    // none: then the text goes in as a new one rather than over whatever is there.
    const auto* existing = std::get_if<ExistingText>(&entry.target);
    const bool in_place = existing != nullptr && existing->index < doc.annotations.size() &&
                          doc.annotations[existing->index] == existing->original;
    // New text takes the Text tool size and ink current at commit time, not at opening.
    core::Annotation annotation = in_place ? doc.annotations[existing->index]
                                           : core::new_annotation(core::Tool::Text, entry.pos.x, entry.pos.y,
                                                                  e.sizes[static_cast<std::size_t>(core::Tool::Text)], e.ink);
    // Both bounds are kept so a text that shrank still repaints its old area.
    const core::IntRect a = core::paint_bounds(annotation, core::measure_text);
    annotation.text = text;
    const core::IntRect b = core::paint_bounds(annotation, core::measure_text);
    std::size_t index = 0;
    if (in_place) {
      index = existing->index;
      doc.annotations[index] = std::move(annotation);
    } else {
      index = doc.annotations.size();
      doc.annotations.push_back(std::move(annotation));
    }
    // The committed text becomes the selection, whether it was edited in place or added.
    e.selection = index;
    core::commit_state(doc, std::move(before));
    invalidate(e, core::union_rect(a, b));
  }
  // Focus, redraw and release happen even when nothing was applied.
  e.host.focus_canvas();
  e.host.redraw();
  e.host.release_text_field();
}

// Unlike commit_text, this asks for no redraw.
void drop_text(Editor& e) {
  if (!e.text_edit) return;
  e.host.release_text_field();
  e.text_edit.reset();
  e.host.focus_canvas();
}

}  // namespace nesk::studio::editor
