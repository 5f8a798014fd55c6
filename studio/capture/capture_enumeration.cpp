/*
 * Holds the callbacks that fill vectors for EnumDisplayMonitors and EnumWindows. The window
 * callback gathers a WindowProbe of the facts the filter tests and leaves the choice to
 * pickable_window.
 */
#include "studio/capture/capture_enumeration.h"

#include <dwmapi.h>

#include <vector>

#include "core/document/geometry.h"
#include "studio/capture/capture_types.h"
#include "studio/capture/capture_window_filter.h"

namespace nesk::studio {

BOOL CALLBACK collect_monitor(HMONITOR monitor, HDC, LPRECT rect, LPARAM list) {
  // The LPARAM must be the address of a std::vector<MonitorInfo>, as system_monitors passes.
  auto* monitors = reinterpret_cast<std::vector<MonitorInfo>*>(list);
  monitors->push_back(MonitorInfo{core::rect_from_corners(rect->left, rect->top, rect->right, rect->bottom), monitor});
  return TRUE;
}

BOOL CALLBACK collect_window(HWND window, LPARAM list) {
  // Each query is made only when the earlier tests passed, in the order the filter checks them.
  WindowProbe probe;
  probe.visible = IsWindowVisible(window) != FALSE;
  probe.minimised = IsIconic(window) != FALSE;
  probe.shell_or_desktop = window == GetShellWindow() || window == GetDesktopWindow();
  if (probe.visible && !probe.minimised && !probe.shell_or_desktop) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    probe.own_process = process == GetCurrentProcessId();
  }
  if (!probe.own_process && probe.visible && !probe.minimised && !probe.shell_or_desktop) {
    DWORD cloaked = 0;
    // A failed cloak query counts as not cloaked, so the window is still measured.
    if (FAILED(DwmGetWindowAttribute(window, DWMWA_CLOAKED, &cloaked, sizeof cloaked))) cloaked = 0;
    probe.cloaked = cloaked;
    if (cloaked == 0) {
      RECT frame{0, 0, 0, 0};
      // The DWM extended frame bounds leave out the invisible resize borders. GetWindowRect is the
      // fallback when DWM fails; when both fail, frame and text stay unset.
      if (SUCCEEDED(DwmGetWindowAttribute(window, DWMWA_EXTENDED_FRAME_BOUNDS, &frame, sizeof frame)) ||
          GetWindowRect(window, &frame)) {
        probe.frame = frame;
        wchar_t text[256] = {};
        // Titles longer than 255 characters are cut, since GetWindowTextW writes at most 255
        // characters plus the terminating NUL into the 256-element buffer.
        const int length = GetWindowTextW(window, text, 256);
        if (length > 0) probe.text.assign(text, static_cast<std::size_t>(length));
      }
    }
  }
  if (std::optional<WindowInfo> info = pickable_window(probe, window)) {
    reinterpret_cast<std::vector<WindowInfo>*>(list)->push_back(std::move(*info));
  }
  return TRUE;
}

}  // namespace nesk::studio
