#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "core/settings.h"

// The studio's side of the conversation with the resident. Every call finds the resident's
// window afresh and does nothing harmful when no resident runs.
namespace nesk::core {

HWND find_resident();
// True when the resident was found and the message (wParam 0, lParam 0) was posted.
bool post_to_resident(std::uint32_t msg);
// Tells the resident which window this studio process shows.
void announce_window(HWND window, bool is_panel);
// The screen rectangle of the resident's notification icon, when it has width and height.
std::optional<RECT> tray_icon_rect();
// The shortcut the resident has registered; absent on none, refusal or timeout.
std::optional<Hotkey> query_resident_hotkey();
// True when the resident registered the new shortcut.
bool set_resident_hotkey(std::uint32_t mods, std::uint32_t key);
// True when that resident window (as find_resident gave it; null for none) granted this process
// the update hold. The window is not looked up again: the hold must come from the process that
// the caller will hand over to.
bool request_update_hold(HWND resident);

// The shortcut in a MSG_QUERY_HOTKEY reply; absent for 0.
std::optional<Hotkey> hotkey_from_reply(std::uintptr_t reply);

}  // namespace nesk::core
