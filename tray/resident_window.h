#pragma once

#include <windows.h>

namespace nesk::tray {

// The one window procedure of the resident: every message of the protocol ends up here.
LRESULT CALLBACK resident_wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace nesk::tray
