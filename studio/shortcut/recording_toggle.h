#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/settings.h"
#include "studio/shortcut/shortcut_cell.h"
#include "ui/view/foreground_executor.h"
#include "ui/view/status_line.h"
#include "ui/view/ui_task.h"

namespace nesk::studio::shortcut {

// What the "choose-shortcut" click reads and changes of the panel.
struct RecordingPanel {
  std::optional<ShortcutField>& shortcut_field;
  std::optional<ui::UiTask>& recording;
  ui::StatusLine& status;
  const core::Settings& settings;
  // What the resident has registered: the one pair it may forward during the recording.
  std::optional<core::Hotkey> active_hotkey;
};

// The "choose-shortcut" click: a notice without the subclass, a cancellation while recording
// (the waiting task does the rest), else a new recording whose outcome goes to `on_result`
// (through recording_task). `focus_panel` focuses the panel root so the keys reach its window.
// The caller re-renders.
void toggle_shortcut_recording(RecordingPanel panel, ui::ForegroundExecutor& ui, const std::function<void()>& focus_panel,
                               std::function<void(RecordedKey)> on_result);

}  // namespace nesk::studio::shortcut
