#pragma once

#include <windows.h>

#include <cstdint>

#include "tray/resident_state.h"

namespace nesk::tray {

inline constexpr int ICON_APP = 101;
inline constexpr int ICON_TRAY_DARK = 102;
inline constexpr int ICON_TRAY_LIGHT = 103;

// The glyph for the taskbar: the light one on a dark taskbar (SystemUsesLightTheme 0).
int tray_icon_resource(bool has_value, std::uint32_t uses_light_theme);
// Adds or updates the icon (not while quitting).
void refresh_tray_icon(HWND window, ResidentState& state);
// Removes the icon, the hotkey and the icon image.
void remove_tray_icon(HWND window, ResidentState& state);
// Whether a MSG_TRAY_CALLBACK event counts as a click for the icon version in use.
bool is_tray_click(bool version4, std::uint32_t event);

}  // namespace nesk::tray
