#pragma once

#include "core/document/geometry.h"
#include "studio/capture/capture_types.h"

namespace nesk::studio::editor {

// Whether a desktop rectangle holds a window point (window pixels; the capture's rectangles are
// in desktop pixels, half-open).
bool holds(const DesktopCapture& capture, const core::IntRect& desktop_rect, core::Point window_point);

// The topmost window, or the first monitor, holding a window point; null when none does.
const WindowInfo* window_at(const DesktopCapture& capture, core::Point window_point);
const MonitorInfo* monitor_at(const DesktopCapture& capture, core::Point window_point);

// The desktop rectangle of the monitor holding a window point, or the whole desktop when none
// does.
core::IntRect monitor_rect_at(const DesktopCapture& capture, core::Point window_point);

// A desktop rectangle in window pixels.
core::IntRect to_window_rect(const DesktopCapture& capture, core::IntRect desktop_rect);

}  // namespace nesk::studio::editor
