#pragma once

#include <windows.h>

#include "ui/view/window_lifecycle.h"

namespace nesk::ui::win32 {

// The system's app colour mode: dark when apps are told not to use the light theme.
Appearance system_appearance();

// Whether a WM_SETTINGCHANGE tells of a change of colour mode.
bool is_appearance_change(LPARAM lparam);

}  // namespace nesk::ui::win32
