#pragma once

#include <windows.h>

namespace nesk::ui::win32 {

// Asks for per-monitor DPI awareness, so that windows get WM_DPICHANGED and draw at their
// monitor's scale instead of being stretched by the system. Where the call is missing, the
// process keeps the awareness it has.
void make_process_dpi_aware();

// The DPI a window is drawn at: its monitor's when the system knows per-window DPI, the
// screen's otherwise.
unsigned window_dpi(HWND window);

}  // namespace nesk::ui::win32
