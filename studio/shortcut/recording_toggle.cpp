/*
 * Handles the choose-shortcut click: without a shortcut field it shows a notice, during a
 * recording it cancels it, and otherwise it starts a recording and spawns the task that delivers
 * the outcome.
 */
#include "studio/shortcut/recording_toggle.h"

#include "core/text_choice.h"
#include "studio/shortcut/shortcut_tasks.h"

namespace nesk::studio::shortcut {

void toggle_shortcut_recording(RecordingPanel panel, ui::ForegroundExecutor& ui, const std::function<void()>& focus_panel,
                               std::function<void(RecordedKey)> on_result) {
  if (!panel.shortcut_field) {
    panel.status.show(std::string(core::tr(panel.settings, "Не удалось включить запись сочетания",
                                           "Could not start recording the shortcut")));
    return;
  }
  ShortcutField& field = *panel.shortcut_field;
  if (panel.recording) {
    finish_recording(field.window, *field.cell, std::nullopt);
    return;
  }
  panel.status.clear();
  // Focus comes first so the recording's keys reach the subclassed window.
  focus_panel();
  auto receiver = start_recording(field, panel.active_hotkey);
  panel.recording = spawn(ui, recording_task(std::move(receiver), ui.poster(), std::move(on_result)));
}

}  // namespace nesk::studio::shortcut
