/*
 * Answers the Monitors interface from the system's own monitor calls. system_monitors hands out
 * one shared instance that lives as long as the process.
 */
#include "ui/win32/monitors.h"

#include <shellscalingapi.h>

#include "ui/win32/dpi.h"

namespace nesk::ui::win32 {
namespace {

class SystemMonitors final : public Monitors {
 public:
  std::optional<HMONITOR> at_rect(const RECT& rect) const override {
    // With MONITOR_DEFAULTTONULL, a rectangle off every monitor yields nothing instead of a nearby
    // monitor.
    const HMONITOR monitor = MonitorFromRect(&rect, MONITOR_DEFAULTTONULL);
    if (monitor == nullptr) return std::nullopt;
    return monitor;
  }

  HMONITOR nearest(POINT point) const override { return MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST); }

  RECT work_area(HMONITOR monitor) const override {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // A failed query gives an empty rectangle, as the interface promises.
    if (!GetMonitorInfoW(monitor, &info)) return RECT{};
    return info.rcWork;
  }

  std::optional<unsigned> dpi(HMONITOR monitor) const override {
    // Looked up rather than imported: shcore is missing from some systems the program may meet.
    using GetDpi = HRESULT(WINAPI*)(HMONITOR, MONITOR_DPI_TYPE, UINT*, UINT*);
    // The static is initialised once, on first use, and the library is never freed, so the pointer
    // stays valid.
    static const GetDpi get_dpi = [] {
      const HMODULE shcore = LoadLibraryW(L"shcore.dll");
      return shcore == nullptr ? nullptr
                               : reinterpret_cast<GetDpi>(reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
    }();
    UINT x = 0, y = 0;
    // A zero DPI counts as unknown as well.
    if (get_dpi == nullptr || FAILED(get_dpi(monitor, MDT_EFFECTIVE_DPI, &x, &y)) || x == 0) return std::nullopt;
    return x;
  }

  unsigned window_dpi(HWND window) const override { return ui::win32::window_dpi(window); }
};

}  // namespace

const Monitors& system_monitors() {
  static const SystemMonitors monitors;
  return monitors;
}

}  // namespace nesk::ui::win32
