#pragma once

#include <windows.h>

#include "tray/resident_state.h"

namespace nesk::tray {

// Serves what waits, or during the quit closes the studios and ends the window.
void pump_requests(HWND window, ResidentState& state);
// A click on the notification icon toggles the panel.
void on_tray_click(HWND window, ResidentState& state);

}  // namespace nesk::tray
