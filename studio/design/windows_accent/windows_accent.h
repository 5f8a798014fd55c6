#pragma once

#include <cstdint>
#include <optional>

namespace nesk::studio::design {

// The Windows accent colour as an application-wide value (a global of the application), kept
// current by the accent watcher. Absent when Windows gives no colour.
struct WindowsAccentColour {
  std::optional<std::uint32_t> accent;  // 0xRRGGBB
  bool operator==(const WindowsAccentColour&) const = default;
};

}  // namespace nesk::studio::design
