#pragma once

#include <windows.h>

#include <cstdint>

namespace nesk::studio {

// The close hook of the studio's window: marks it closing for the resident, then allows it.
bool mark_closing(HWND window);

// The studio's one way to close its own window: marked, then closed through the message loop.
void close_window(HWND window);

// Posts a request to the resident, then closes the window. For a capture request from the
// foreground window, the resident may bring its next window forward.
void notify_resident(std::uint32_t message, HWND window);

}  // namespace nesk::studio
