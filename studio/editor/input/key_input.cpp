#include "studio/editor/input/key_input.h"

#include "studio/editor/editor_commands.h"
#include "studio/editor/editor_export.h"
#include "studio/editor/text_entry.h"
#include "studio/editor/window_capture.h"
#include "studio/editor/input/key_edits.h"
#include "studio/editor/input/pointer_input.h"

namespace nesk::studio::editor {
namespace {

bool overlay_key(Editor& e, const KeyPress& k) {
  if (k.key == "1") {
    set_capture_mode(e, core::CaptureMode::Region);
  } else if (k.key == "2") {
    set_capture_mode(e, core::CaptureMode::Window);
  } else if (k.key == "3") {
    set_capture_mode(e, core::CaptureMode::Screen);
  } else {
    return false;
  }
  return true;
}

// Runs the command bound to the key, if any, after ending a running gesture at the last pointer
// position, so no command sees (or records) a half-made edit.
template <typename Command>
bool act(Editor& e, Command command) {
  end_gesture(e);
  command();
  e.host.redraw();
  return true;
}

bool editing_key(Editor& e, const KeyPress& k) {
  const std::string& key = k.key;
  if (k.ctrl) {
    if (key == "c") return act(e, [&] { copy_or_save(e, false); });
    if (key == "s") return act(e, [&] { copy_or_save(e, true); });
    if (key == "y") return act(e, [&] { undo_redo(e, true); });
    if (key == "z") return act(e, [&] { undo_redo(e, k.shift); });
    return false;
  }
  if (key == "v") return act(e, [&] { select_tool(e, core::Tool::Select); });
  if (key == "b") return act(e, [&] { select_tool(e, core::Tool::Brush); });
  if (key == "t") return act(e, [&] { select_tool(e, core::Tool::Text); });
  const float step = k.shift ? NUDGE_STEP_SHIFT : NUDGE_STEP;
  if (key == "left") return act(e, [&] { nudge(e, -step, 0); });
  if (key == "right") return act(e, [&] { nudge(e, step, 0); });
  if (key == "up") return act(e, [&] { nudge(e, 0, -step); });
  if (key == "down") return act(e, [&] { nudge(e, 0, step); });
  // A held Enter must not run Done again and again.
  if (key == "enter") return !k.repeat && act(e, [&] { finish(e); });
  if (key == "delete" || key == "backspace") return act(e, [&] { delete_selected(e); });
  return false;
}

}  // namespace

bool on_key_down(Editor& e, const KeyPress& k) {
  if (k.key == "escape") {
    on_escape(e, k);
    return true;
  }
  if (e.text_edit) {
    // Every other key belongs to the text field. A held Enter must not commit and then run Done.
    if (k.key == "enter" && !k.repeat) {
      end_gesture(e);
      commit_text(e);
      e.host.redraw();
    }
    return false;
  }
  if (!e.document) return overlay_key(e, k);
  return editing_key(e, k);
}

void on_escape(Editor& e, const KeyPress& k) {
  // A held Escape backs out one level only, never on through to closing the window.
  if (k.repeat) return;
  if (e.text_edit) {
    drop_text(e);
  } else if (!e.document) {
    e.host.close_window();
  } else if (!std::holds_alternative<gesture::Idle>(e.gesture)) {
    cancel_gesture(e);
  } else if (e.options_open) {
    e.options_open = false;
  } else {
    e.host.close_window();
  }
  e.host.redraw();
}

}  // namespace nesk::studio::editor
