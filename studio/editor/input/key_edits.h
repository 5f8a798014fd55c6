#pragma once

#include "studio/editor/editor.h"

namespace nesk::studio::editor {

// Arrow-key step in image pixels, and with Shift.
inline constexpr float NUDGE_STEP = 1;
inline constexpr float NUDGE_STEP_SHIFT = 10;

// Moves the selected annotation by (dx, dy), or without a selection one edge or corner of the
// crop (Editor::crop_handle, switched to the arrow's axis); one history step.
void nudge(Editor& editor, float dx, float dy);

// Removes the selected annotation as one history step; the selection is cleared in any case.
void delete_selected(Editor& editor);

}  // namespace nesk::studio::editor
