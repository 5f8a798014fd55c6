#pragma once

#include "studio/editor/editor.h"
#include "studio/editor/input/input_events.h"

// The mouse turned into edits: picking in the overlay, then selecting, moving, resizing,
// cropping and drawing. Every gesture snapshots the document at the press and commits it on
// release; cancel_gesture puts it back.
namespace nesk::studio::editor {

// Freehand strokes skip moves shorter than this, in image pixels; the release point is added
// when farther than the end step from the last point.
inline constexpr float BRUSH_MIN_STEP = 0.7f;
inline constexpr float BRUSH_END_STEP = 0.5f;

// A left-button press on the canvas. A press while a gesture runs ends that gesture first.
void on_pointer_down(Editor& editor, const PointerDown& event);
// Every pointer move in the window; a move without the left button ends a running gesture.
void on_pointer_move(Editor& editor, const PointerMove& event);
// A left-button release while a gesture runs.
void on_pointer_up(Editor& editor, const PointerUp& event);
// Every change of the modifier keys: Shift re-shapes a segment or box being drawn at once.
void on_modifiers(Editor& editor, const ui::Modifiers& modifiers);
// The window stopped being the active one: a running gesture is cancelled.
void on_deactivated(Editor& editor);

// Ends a running gesture as a release at the last pointer position; nothing when idle.
void end_gesture(Editor& editor);

// The frame that an overlay hover asked for has begun; the next change may ask again.
void overlay_refreshed(Editor& editor);

}  // namespace nesk::studio::editor
