#pragma once

#include <memory>
#include <optional>

#include "core/document/annotation.h"
#include "core/document/geometry.h"
#include "studio/capture/capture_types.h"
#include "studio/editor/editor.h"
#include "studio/editor/editor_records.h"

// The editor commands that pointer and key input run; defined beside the other commands.
namespace nesk::studio::editor {

void load_capture(Editor& editor, std::shared_ptr<const core::Bitmap> image, core::IntRect crop);
void begin_text(Editor& editor, core::Point pos, TextTarget target);
void commit_text(Editor& editor);
// Releases the field, clears the entry and focuses the canvas.
void drop_text(Editor& editor);
void pick_window(Editor& editor, const WindowInfo& window);
void undo_redo(Editor& editor, bool redo);
void select_tool(Editor& editor, core::Tool tool);
void copy_or_save(Editor& editor, bool save);
void finish(Editor& editor);

}  // namespace nesk::studio::editor
