#pragma once

#include <cstdint>

#include "core/document/geometry.h"
#include "core/error.h"
#include "studio/capture/capture_types.h"
#include "studio/editor/editor.h"

namespace nesk::studio::editor {

// A press on a window in Window mode: marks the editor busy, says so and asks the host to
// capture that window afresh; the result comes back through on_frame_captured.
void pick_window(Editor& editor, const WindowInfo& window);

// Applies a window capture: the picture scaled to fit the desktop and kept where the window was
// (x, y: its frame in virtual-screen pixels) becomes the document, or the error shows and the
// overlay stays.
void on_frame_captured(Editor& editor, core::Result<core::Bitmap> result, std::int32_t x, std::int32_t y);

}  // namespace nesk::studio::editor
