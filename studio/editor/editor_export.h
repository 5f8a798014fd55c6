#pragma once

#include <memory>

#include "core/document/geometry.h"
#include "studio/editor/editor.h"

namespace nesk::studio::editor {

// Copies (save false) or saves (save true) the document, rendering it only when the cache does
// not hold the picture yet. True when the picture is on the clipboard or in a file. Sets the
// status line, except for a save skipped because the file already holds this revision.
bool export_image(Editor& editor, bool save, ExportCache& cache);

// export_image with a cache of its own (Ctrl+C and Ctrl+S).
void copy_or_save(Editor& editor, bool save);

// Done: commits an open text entry, saves and copies as the settings ask and closes the window
// only when all of that succeeded.
void finish(Editor& editor);

// Starts editing a fresh document of the picked image and crop; copies it at once under the
// Immediate policy. Does not redraw: its callers do.
void load_capture(Editor& editor, std::shared_ptr<const core::Bitmap> image, core::IntRect crop);

}  // namespace nesk::studio::editor
