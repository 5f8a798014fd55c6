#include "studio/editor/input/desktop_lookup.h"

namespace nesk::studio::editor {

bool holds(const DesktopCapture& capture, const core::IntRect& r, core::Point p) {
  const float x = static_cast<float>(capture.origin.x) + p.x, y = static_cast<float>(capture.origin.y) + p.y;
  return static_cast<float>(r.x) <= x && x < static_cast<float>(r.x) + static_cast<float>(r.width) &&
         static_cast<float>(r.y) <= y && y < static_cast<float>(r.y) + static_cast<float>(r.height);
}

const WindowInfo* window_at(const DesktopCapture& capture, core::Point window_point) {
  for (const WindowInfo& w : capture.windows) {
    if (holds(capture, w.rect, window_point)) return &w;
  }
  return nullptr;
}

const MonitorInfo* monitor_at(const DesktopCapture& capture, core::Point window_point) {
  for (const MonitorInfo& m : capture.monitors) {
    if (holds(capture, m.rect, window_point)) return &m;
  }
  return nullptr;
}

core::IntRect to_window_rect(const DesktopCapture& capture, core::IntRect desktop_rect) {
  desktop_rect.x -= capture.origin.x;
  desktop_rect.y -= capture.origin.y;
  return desktop_rect;
}

}  // namespace nesk::studio::editor
