#pragma once

#include <cstddef>
#include <optional>

#include "core/document/geometry.h"
#include "studio/editor/editor.h"

namespace nesk::studio::editor {

// Opens a text entry at pos (image pixels): a new text, or the text annotation at `existing`,
// whose text the field starts with. An entry already open is dropped, not applied.
void begin_text(Editor& editor, core::Point pos, std::optional<std::size_t> existing = std::nullopt);

// Closes the open entry and applies its text as one undoable change; a blank text changes
// nothing. Without an entry, nothing happens.
void commit_text(Editor& editor);

// What Escape does to an open entry: closes it without applying it and gives the canvas the focus.
void drop_text(Editor& editor);

}  // namespace nesk::studio::editor
