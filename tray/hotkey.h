#pragma once

#include <windows.h>

#include <cstdint>

#include "tray/resident_state.h"

namespace nesk::tray {

// Only these reach the system: modifiers Alt, Ctrl, Shift, Win and a real key code.
bool hotkey_values_valid(std::uint32_t mods, std::uint32_t vk);

// True when (mods, vk) is registered afterwards; the old one stays until the new one succeeded.
bool set_hotkey(HWND window, ResidentState& state, std::uint32_t mods, std::uint32_t vk);
// The wanted hotkey, else Ctrl+Shift+4, else Ctrl+Alt+F9, else none.
void register_startup_hotkey(HWND window, ResidentState& state);
// WM_HOTKEY: a capture, or the combination handed to a recording panel.
void on_hotkey(HWND window, ResidentState& state, WPARAM id);
// The MSG_QUERY_HOTKEY answer.
LRESULT query_hotkey(const ResidentState& state);
// Whether a studio must be told that the wanted hotkey is not the one in force.
bool hotkey_conflict(const ResidentState& state);

}  // namespace nesk::tray
