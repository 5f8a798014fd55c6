#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace nesk::studio {

// What a stand-in capture item shows: a monitor, or else a window.
struct GrabSource {
  HMONITOR monitor = nullptr;
  HWND window = nullptr;
};

// The source's rectangle on the virtual screen now: the monitor's, or the window's DWM frame
// (its window rectangle when DWM has none). Absent when the monitor or window is gone.
std::optional<RECT> source_rect(const GrabSource& source);

// Top-down BGRA rows, width * 4 bytes each; alpha 255 where the screen was, 0 elsewhere.
struct GrabbedPixels {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> bgra;
};

// A GDI copy of a virtual-screen rectangle, with the cursor drawn in when `cursor` is on. The
// part of the rectangle outside the virtual screen is transparent black.
std::optional<GrabbedPixels> grab_screen_rect(const RECT& rect, bool cursor);

}  // namespace nesk::studio
