#pragma once

#include "studio/design/windows_accent/accent_platform.h"
#include "ui/view/foreground_executor.h"
#include "ui/view/globals.h"

namespace nesk::studio::design {

// Installs the WindowsAccentColour global in `globals` and, when Windows will report changes,
// starts the accent watcher on the UI thread. Never fails: without the UISettings class (Wine)
// the global holds no colour and nothing watches. UI thread; `globals` must outlive `ui_thread`'s
// tasks (as an application's do).
void init_windows_accent(ui::Globals& globals, ui::ForegroundExecutor& ui_thread,
                         const AccentPlatform& platform = system_accent_platform());

}  // namespace nesk::studio::design
