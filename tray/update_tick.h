#pragma once

#include <windows.h>

#include "tray/resident_state.h"

namespace nesk::tray {

// WM_TIMER of UPDATE_TIMER_ID: re-arms the timer and starts one background check when allowed.
void on_update_tick(HWND window, ResidentState& state);

}  // namespace nesk::tray
