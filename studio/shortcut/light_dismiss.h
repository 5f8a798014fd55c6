#pragma once

#include <windows.h>

#include <array>
#include <string_view>

#include "studio/shortcut/panel_window_system.h"

namespace nesk::studio::shortcut {

// Root window classes of the taskbar and the notification area.
inline constexpr std::array<std::wstring_view, 4> TRAY_WINDOW_CLASSES = {
    L"Shell_TrayWnd", L"Shell_SecondaryTrayWnd", L"NotifyIconOverflowWindow", L"TopLevelWindowForOverflowXamlIsland"};

// Whole, case-sensitive match against TRAY_WINDOW_CLASSES.
bool is_tray_class(std::wstring_view class_name);
// Whether the window belongs to the taskbar or the notification area; false for null.
bool is_tray_window(HWND window, const PanelWindowSystem& system = system_panel_window());

// The panel lost the activation to `activated` (may be null). It stays open for the studio's own
// windows, and for a click on the resident's icon, which the resident answers itself by closing
// the panel: without this exception the panel would close first and the click would reopen it.
bool panel_stays_open(HWND activated, const PanelWindowSystem& system = system_panel_window());

}  // namespace nesk::studio::shortcut
