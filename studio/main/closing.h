#pragma once

#include <windows.h>

#include <cstdint>

namespace nesk::studio {

// The close hook of the studio's window: marks it closing for the resident, then allows it.
bool mark_closing(HWND window);

// The studio's one way to close its own window: marked, then closed through the message loop.
void close_window(HWND window);

// Posts a request to the resident and, when it got there, closes the window; says whether it
// got there. A window whose request was lost stays, so that it can say so. For a capture
// request from the foreground window, the resident may bring its next window forward.
bool notify_resident(std::uint32_t message, HWND window);

}  // namespace nesk::studio
