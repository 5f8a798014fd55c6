#pragma once

#include <functional>

#include "studio/shortcut/shortcut_cell.h"
#include "ui/view/foreground_executor.h"
#include "ui/view/ui_task.h"

namespace nesk::studio::shortcut {

// Waits for the recording's outcome (a dropped sender counts as cancelled) and hands it to
// `on_result` in a job of its own on `ui`, after the task has ended, so the handler may drop the
// task's handle; nothing is handed on once the handle was dropped. `on_result` holds the panel
// weakly and does nothing when it is gone.
ui::UiTask recording_task(ui::OneShotReceiver<RecordedKey> receiver, ui::ForegroundExecutor::Poster ui,
                          std::function<void(RecordedKey)> on_result);

// Answers settings requests from the resident until the channel closes or `on_request` returns
// false (the panel or its window is gone). Meant to run detached.
ui::UiTask settings_request_task(ui::SignalReceiver wake_receiver, std::function<bool()> on_request);

}  // namespace nesk::studio::shortcut
