#pragma once

#include <windows.h>

#include <optional>

#include "ui/input/events.h"

namespace nesk::ui::win32 {

// Message parameters as the core's events: logical positions, modifiers from the keyboard
// state of the message being handled.
Modifiers current_modifiers();
Point logical_point(LPARAM lparam, float scale);
// A wheel message's turn as logical pixels to scroll, positive downwards.
float wheel_pixels(WPARAM wparam);
// The pointer event of a button or move message; nothing for other messages.
std::optional<PointerEvent> pointer_event(UINT message, WPARAM wparam, LPARAM lparam, float scale);

}  // namespace nesk::ui::win32
