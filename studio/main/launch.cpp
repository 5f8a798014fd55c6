/*
 * Opens the studio's one window at start. It sets the appearance, then waits for the start-up
 * grab. The outcome then picks the capture editor, sized to the captured desktop, or the panel at
 * its placed rectangle. Once the window is open, launch sets its close hook, brings it forward and
 * announces it to the resident. Closing the window quits the application.
 */
#include "studio/main/launch.h"

#include <windows.h>

#include "core/resident_messages.h"
#include "core/unicode.h"
#include "studio/design/windows_accent/init_windows_accent.h"
#include "studio/editor/view/editor_view.h"
#include "studio/main/closing.h"
#include "studio/main/place_panel.h"
#include "studio/main/startup_outcome.h"
#include "studio/main/window_style.h"
#include "studio/panel/panel_root.h"
#include "ui/base/theme_mode.h"
#include "ui/win32/appearance.h"

namespace nesk::studio {
namespace {

// Stored in the application's globals, so the subscription is not dropped when launch returns.
struct StudioWindowWatch {
  ui::Subscription closed;
};

void init_appearance(const core::Settings& settings, ui::win32::Application& app) {
  design::init_windows_accent(app.globals(), app.foreground());
  app.globals().set(ui::ThemeMode(settings.theme, ui::win32::system_appearance()));
  // The embedded Manrope faces are registered with the text system when the application is
  // made; a failure there ends the start before this step.
}

ui::win32::WindowOptions window_options(const StartupOutcome& outcome, const core::IntRect& rect) {
  ui::win32::WindowOptions options;
  options.title = "tavrin.nesk";
  options.bounds = ui::win32::ScreenRect{rect.x, rect.y, static_cast<int>(rect.width), static_cast<int>(rect.height)};
  options.title_bar = false;
  options.popup = true;
  options.movable = options.resizable = options.minimizable = false;
  options.show = true;
  // Only the capture window takes activation when shown.
  options.activate = outcome.window == CAPTURE_WINDOW;
  options.opaque = true;
  return options;
}

}  // namespace

void show_error_box(const std::string& message) {
  MessageBoxW(nullptr, core::to_wide(message).c_str(), L"tavrin.nesk", MB_ICONERROR);
}

void launch(LaunchState state, ui::win32::Application& app, ErrorBox error_box) {
  init_appearance(state.settings, app);
  std::optional<CaptureResult> grab;
  // Blocks until the grab thread ends. Without a thread there is no grab, and startup_outcome
  // decides from the settings alone.
  if (state.capture_thread) grab = state.capture_thread->join();
  StartupOutcome outcome = startup_outcome(std::move(grab), state.settings);

  core::IntRect rect;
  if (outcome.capture) {
    // The capture window covers the whole captured desktop, starting at its origin.
    rect = {outcome.capture->origin.x, outcome.capture->origin.y, outcome.capture->size.width, outcome.capture->size.height};
  } else {
    rect = place_panel(current_panel_anchors(), app.monitors());
  }

  // The window's name is copied here because outcome.status is moved into the panel's start below.
  const std::string name = outcome.window;
  core::Result<ui::win32::WindowId> opened = app.open_window(
      window_options(outcome, rect), [&](ui::win32::Window& window) -> ui::WindowCore::RenderRoot {
        const HWND handle = window.native_handle();
        style_popup_window(handle, name, rect);
        if (outcome.capture) {
          return editor::editor_root(app, window, *outcome.capture, state.settings, [handle] { close_window(handle); });
        }
        panel::PanelStart start{std::move(state.settings), state.open_settings, state.hotkey_conflict,
                                std::move(outcome.status)};
        return panel::panel_root(app, window, std::move(start), [handle] { close_window(handle); },
                                  panel::WindowClosing{&close_window, &notify_resident});
      });
  if (!opened) {
    // A window that fails to open shows the error and quits with exit code 1.
    error_box(opened.error().message);
    app.quit(1);
    return;
  }
  ui::win32::Window* window = app.window(opened.value());
  if (window == nullptr) return;
  const HWND handle = window->native_handle();
  // Every close passes through the hook, which marks the window and then lets it close.
  window->lifecycle().set_should_close([handle] { return mark_closing(handle); });
  bring_forward(handle, name);
  core::announce_window(handle, name == PANEL_WINDOW);
  // Kept for the life of the application, which ends with the window.
  app.globals().set(StudioWindowWatch{window->lifecycle().on_closed([&app] { app.quit(0); })});
}

}  // namespace nesk::studio
