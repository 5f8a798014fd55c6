#pragma once

#include "studio/editor/editor.h"
#include "studio/editor/input/input_events.h"

// The editor's keys: tool letters, copy, save, undo and redo, Done, Delete, arrow nudges, the
// capture-mode digits before anything is picked, and Escape backing out one level at a time.
namespace nesk::studio::editor {

// A key-down after the focused child had it. Returns whether the editor took the key, in which
// case the view stops its propagation. "escape" goes to on_escape.
bool on_key_down(Editor& editor, const KeyPress& key);

// Escape, caught before any child sees it: drops the text entry, or closes the overlay, or
// cancels the gesture, or closes the options, or else closes the window. The view stops its
// propagation whatever happens.
void on_escape(Editor& editor, const KeyPress& key);

}  // namespace nesk::studio::editor
