/*
 * Turns the start-up grab into the one window to open: no grab gives the bare panel, and a desktop
 * capture gives the capture window. A core::Error or any other result gives the panel with a
 * status line in the settings' language.
 */
#include "studio/main/startup_outcome.h"

#include "core/text_choice.h"

namespace nesk::studio {

StartupOutcome startup_outcome(std::optional<CaptureResult> grab, const core::Settings& settings) {
  if (!grab) return {PANEL_WINDOW, std::nullopt, std::nullopt};
  if (auto* desktop = std::get_if<DesktopCapture>(&*grab)) return {CAPTURE_WINDOW, std::move(*desktop), std::nullopt};
  if (const auto* error = std::get_if<core::Error>(&*grab)) {
    return {PANEL_WINDOW, std::nullopt,
            std::string(core::tr(settings, "Захват недоступен", "Capture unavailable")) + " · " + error->full_text()};
  }
  return {PANEL_WINDOW, std::nullopt, std::string(core::tr(settings, "Не удалось получить кадр", "Could not acquire a frame"))};
}

}  // namespace nesk::studio
