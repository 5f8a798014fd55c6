#pragma once

#include <windows.h>

#include <optional>

namespace nesk::ui::win32 {

// What window placement asks of the monitors, behind an interface: Wine shows one monitor at
// one DPI, so layouts across several monitors of different DPI are tested with a fake.
class Monitors {
 public:
  virtual ~Monitors() = default;
  // The monitor a rectangle of the virtual screen lies on most; none when it lies on none.
  virtual std::optional<HMONITOR> at_rect(const RECT& rect) const = 0;
  // The monitor nearest to a point.
  virtual HMONITOR nearest(POINT point) const = 0;
  // The monitor's work area (without the taskbar); empty when the system cannot tell.
  virtual RECT work_area(HMONITOR monitor) const = 0;
  // The monitor's effective horizontal DPI; none when the system cannot tell.
  virtual std::optional<unsigned> dpi(HMONITOR monitor) const = 0;
  // The DPI a window of this process is drawn at, as the system keeps it for the window.
  virtual unsigned window_dpi(HWND window) const = 0;
};

// The system's monitors.
const Monitors& system_monitors();

}  // namespace nesk::ui::win32
