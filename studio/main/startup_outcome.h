#pragma once

#include <optional>
#include <string>

#include "core/settings.h"
#include "studio/main/capture_thread.h"

namespace nesk::studio {

inline constexpr const char* CAPTURE_WINDOW = "capture";
inline constexpr const char* PANEL_WINDOW = "panel";

// Which one window this process shows: "capture" with the grabbed desktop, or "panel" with the
// grab's failure, if any, as its first status line.
struct StartupOutcome {
  std::string window;
  std::optional<DesktopCapture> capture;
  std::optional<std::string> status;
};

// From the start-up grab's end (none when no capture was asked for); texts in the settings'
// language.
StartupOutcome startup_outcome(std::optional<CaptureResult> grab, const core::Settings& settings);

}  // namespace nesk::studio
