#pragma once

#include <windows.h>

namespace nesk::studio {

// EnumDisplayMonitors callback: appends a MonitorInfo to the std::vector<MonitorInfo> at `list`.
// Always continues.
BOOL CALLBACK collect_monitor(HMONITOR monitor, HDC dc, LPRECT rect, LPARAM list);

// EnumWindows callback: appends a WindowInfo for a pickable window to the std::vector<WindowInfo>
// at `list`. Always continues.
BOOL CALLBACK collect_window(HWND window, LPARAM list);

}  // namespace nesk::studio
