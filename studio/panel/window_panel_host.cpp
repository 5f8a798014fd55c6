/*
 * Backs PanelHost with the real system. Settings, recent files, the login setting, the update
 * cache and the resident's hotkey go straight to core and update calls. The palette and theme go
 * through the view's globals, and the shortcut, folder and update actions go to the optional
 * hooks. Each hook and service is checked before use, so a missing one turns its action into a
 * no-op.
 */
#include "studio/panel/window_panel_host.h"

#include <shellapi.h>

#include "core/recent.h"
#include "core/resident_messages.h"
#include "core/run_at_login.h"
#include "core/settings_file.h"
#include "ui/base/theme_mode.h"
#include "ui/win32/appearance.h"
#include "update/update_cache.h"
#include "update/update_endpoint.h"

namespace nesk::studio::panel {

std::optional<update::Release> WindowPanelHost::cached_release() {
  return update::read_cached_release(update::updates_dir(), update::shipped_endpoint().public_key);
}

std::optional<core::Hotkey> WindowPanelHost::resident_hotkey() { return core::query_resident_hotkey(); }

std::vector<std::filesystem::path> WindowPanelHost::recent() { return core::load_recent(); }

core::Status WindowPanelHost::save_settings(const core::Settings& settings) { return core::save_settings(settings); }

core::Status WindowPanelHost::set_run_at_login(bool enable) { return core::set_run_at_login(enable); }

bool WindowPanelHost::run_at_login_enabled() { return core::run_at_login_enabled(); }

design::Palette WindowPanelHost::resolve_palette(const core::Settings& settings) {
  // Without globals the palette resolves against an empty, default-constructed Globals, kept
  // static so the reference stays valid after the call.
  static const ui::Globals none;
  return design::resolve_palette(settings, services_.globals ? *services_.globals : none, services_.view_id);
}

void WindowPanelHost::apply_theme(core::Theme theme) {
  if (services_.globals == nullptr) return;
  const auto* mode = services_.globals->get<ui::ThemeMode>();
  // Keeps the system appearance already recorded in the ThemeMode and replaces only the chosen
  // theme; when no mode is set yet, it reads the system appearance from Windows.
  services_.globals->set(ui::ThemeMode(theme, mode ? mode->system() : ui::win32::system_appearance()));
}

void WindowPanelHost::focus_panel() {
  if (services_.window == nullptr || services_.foreground == nullptr) return;
  // Posted: the focus may move while the window dispatches an event.
  ui::win32::Window* window = services_.window;
  // The weak alive_ token makes a task that runs after this host is gone do nothing; the focus key
  // is read now, when the task is posted.
  services_.foreground->post([window, alive = std::weak_ptr<int>(alive_), key = focus_.key()] {
    if (alive.lock() && window->core() != nullptr) window->core()->focus(key);
  });
}

void WindowPanelHost::close_window() {
  if (services_.close) services_.close();
}

void WindowPanelHost::open_keyboard_settings() {
  // Without a window, the settings page opens with no owner window.
  const HWND owner = services_.window ? services_.window->native_handle() : nullptr;
  ShellExecuteW(owner, L"open", L"ms-settings:easeofaccess-keyboard", nullptr, nullptr, SW_SHOWNORMAL);
}

void WindowPanelHost::toggle_shortcut_recording(Panel& panel) {
  if (services_.hooks.toggle_shortcut_recording) services_.hooks.toggle_shortcut_recording(panel);
}

void WindowPanelHost::apply_shortcut(Panel& panel, core::Hotkey hotkey) {
  if (services_.hooks.apply_shortcut) services_.hooks.apply_shortcut(panel, hotkey);
}

void WindowPanelHost::cancel_recording() {
  if (services_.hooks.cancel_recording) services_.hooks.cancel_recording();
}

void WindowPanelHost::open_folder_picker(Panel& panel) {
  if (services_.hooks.open_folder_picker) services_.hooks.open_folder_picker(panel);
}

void WindowPanelHost::navigate_folder(Panel& panel, const std::string& path_text) {
  if (services_.hooks.navigate_folder) services_.hooks.navigate_folder(panel, path_text);
}

void WindowPanelHost::start_update_check(Panel& panel, bool manual) {
  if (services_.hooks.start_update_check) services_.hooks.start_update_check(panel, manual);
}

void WindowPanelHost::start_install(Panel& panel) {
  if (services_.hooks.start_install) services_.hooks.start_install(panel);
}

}  // namespace nesk::studio::panel
