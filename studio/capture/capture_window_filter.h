#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "studio/capture/capture_types.h"

namespace nesk::studio {

// What collect_window reads about one top-level window, in the order it asks.
struct WindowProbe {
  bool visible = false;
  bool minimised = false;
  // The shell's or the desktop's own window.
  bool shell_or_desktop = false;
  // Belongs to this process.
  bool own_process = false;
  // DWMWA_CLOAKED; 0 also when the query failed.
  DWORD cloaked = 0;
  // The DWM frame bounds, else the window rectangle; absent when both queries failed.
  std::optional<RECT> frame;
  // What GetWindowTextW returned into its 256-unit buffer.
  std::wstring text;
};

// The listed entry for a probed window, or absent when the window is not pickable.
std::optional<WindowInfo> pickable_window(const WindowProbe& probe, HWND handle);

// A window title: at most 255 UTF-16 units, as UTF-8 with unpaired surrogates as U+FFFD.
std::string window_title(std::wstring_view text);

}  // namespace nesk::studio
