#pragma once

#include <optional>
#include <string>

#include "core/settings.h"
#include "studio/main/capture_thread.h"
#include "ui/win32/application.h"

namespace nesk::studio {

// What the studio's entry gathers for the launch step, which takes it over.
struct LaunchState {
  core::Settings settings;
  std::optional<CaptureThread> capture_thread;
  bool open_settings = false;
  bool hotkey_conflict = false;
};

// Shows a fatal start-up error: a message box with the product's caption. A seam so that a
// headless test run is never blocked by a box.
using ErrorBox = void (*)(const std::string& message);
void show_error_box(const std::string& message);

// The start-up callback: the look, the grab's outcome, the one window ("capture" or "panel")
// opened, restyled, given its root view and announced to the resident; the application quits
// with 0 when that window has closed, and with 1 when it could not be opened.
void launch(LaunchState state, ui::win32::Application& app, ErrorBox error_box = show_error_box);

}  // namespace nesk::studio
