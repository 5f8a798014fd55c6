#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/document/geometry.h"

namespace nesk::studio {

// One monitor: its rectangle in physical virtual-screen pixels.
struct MonitorInfo {
  core::IntRect rect;
  HMONITOR handle = nullptr;

  bool operator==(const MonitorInfo&) const = default;
};

// One pickable top-level window: its title (UTF-8, at most 255 UTF-16 units of the original) and
// its visible frame.
struct WindowInfo {
  std::string title;
  core::IntRect rect;
  HWND handle = nullptr;

  bool operator==(const WindowInfo&) const = default;
};

struct DesktopOrigin {
  std::int32_t x = 0;
  std::int32_t y = 0;

  bool operator==(const DesktopOrigin&) const = default;
};

struct DesktopSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;

  bool operator==(const DesktopSize&) const = default;
};

// The start-up grab of the whole virtual desktop. Pixel (0, 0) of `image` is `origin`.
struct DesktopCapture {
  std::vector<MonitorInfo> monitors;
  // Topmost first.
  std::vector<WindowInfo> windows;
  // Shared read-only: nobody changes it after the grab.
  std::shared_ptr<const core::Bitmap> image;
  // Top-left corner of the union of the monitor rectangles, in physical virtual-screen pixels.
  DesktopOrigin origin;
  // Width and height of that union; equal to the image's.
  DesktopSize size;
  // In physical virtual-screen pixels when the grab began; (0, 0) when reading it failed.
  core::Point cursor;
};

// Smallest width and height of a listed window.
inline constexpr std::uint32_t MIN_WINDOW_EXTENT = 2;

}  // namespace nesk::studio
