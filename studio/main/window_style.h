#pragma once

#include <windows.h>

#include <string_view>

#include "core/document/geometry.h"

namespace nesk::studio {

// The text of a studio window's title bar: "tavrin.nesk • " and the window's name.
std::wstring studio_window_caption(std::string_view name);

// Makes the new window a borderless topmost tool window without a taskbar button, with its
// title and corner shape ("capture" square, others the system's rounded corners), on exactly
// `rect`. Runs before the first frame; the window is shown once that frame is in it.
void style_popup_window(HWND window, std::string_view name, const core::IntRect& rect);

// Once the window is shown: it takes the foreground, and the capture window the keyboard.
void bring_forward(HWND window, std::string_view name);

}  // namespace nesk::studio
