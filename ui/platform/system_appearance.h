#pragma once

#include <windows.h>

#include "ui/theme_mode.h"

namespace nesk::ui {

// The app mode the user chose in Windows' colour settings; Light when it cannot be read, as on
// systems older than the setting.
Appearance read_system_appearance();

// Whether a top-level window's message may mean the app mode changed: Windows broadcasts
// WM_SETTINGCHANGE naming "ImmersiveColorSet" then. The window re-reads the mode and hands it to
// ThemeMode::set_system, which tells views only if the outcome changed.
bool may_change_appearance(UINT message, LPARAM lparam);

}  // namespace nesk::ui
