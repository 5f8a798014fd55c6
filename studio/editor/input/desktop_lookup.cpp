/*
 * Answers questions about a desktop capture in window pixels. A window point is shifted by the
 * capture's origin into desktop pixels and tested against the desktop rectangles. Lookups return
 * the first match in the capture's list order. to_window_rect goes the other way by subtracting
 * the origin.
 */
#include "studio/editor/input/desktop_lookup.h"

namespace nesk::studio::editor {

bool holds(const DesktopCapture& capture, const core::IntRect& r, core::Point p) {
  // With origin (-1920, 0), the window point (100, 50) is tested as desktop point (-1820, 50).
  return core::rect_contains(r, static_cast<float>(capture.origin.x) + p.x, static_cast<float>(capture.origin.y) + p.y);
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

core::IntRect monitor_rect_at(const DesktopCapture& capture, core::Point window_point) {
  if (const MonitorInfo* m = monitor_at(capture, window_point)) return m->rect;
  // A point on no monitor falls back to the whole captured desktop.
  return {capture.origin.x, capture.origin.y, capture.size.width, capture.size.height};
}

core::IntRect to_window_rect(const DesktopCapture& capture, core::IntRect desktop_rect) {
  desktop_rect.x -= capture.origin.x;
  desktop_rect.y -= capture.origin.y;
  return desktop_rect;
}

}  // namespace nesk::studio::editor
