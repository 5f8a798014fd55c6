#pragma once

#include <optional>

#include "core/document/annotation.h"
#include "studio/editor/editor.h"

namespace nesk::studio::editor {

// One step of history; the selection goes and the area both states paint is rendered again.
// An open text entry and the options popover stay as they are.
void undo_redo(Editor& editor, bool redo);

// Sets the ink and/or changes the size by delta, for the remembered size of the selected
// annotation's kind (or of the tool) and for the selected annotation itself.
void adjust_style(Editor& editor, std::optional<core::Rgb> ink, float delta);

// Makes the tool current, committing an open text entry first; choosing the current tool again
// toggles its options popover.
void select_tool(Editor& editor, core::Tool tool);

}  // namespace nesk::studio::editor
