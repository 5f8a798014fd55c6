#pragma once

#include <functional>
#include <memory>

#include "studio/panel/panel_host.h"
#include "ui/input/focus_handle.h"
#include "ui/view/foreground_executor.h"
#include "ui/view/globals.h"
#include "ui/win32/window.h"

namespace nesk::studio::panel {

// The panel's host in the real program: "settings.json" in the data folder, the Run value, the
// update cache, the resident, the shell and the window. The pieces built elsewhere (shortcut
// recording, folder picker, update check and install) come in as the hooks below; without a
// hook their buttons do nothing.
class WindowPanelHost final : public PanelHost {
 public:
  struct Hooks {
    std::function<void(Panel&)> toggle_shortcut_recording;
    std::function<void(Panel&, core::Hotkey)> apply_shortcut;
    std::function<void()> cancel_recording;
    std::function<void(Panel&)> open_folder_picker;
    std::function<void(Panel&, const std::string&)> navigate_folder;
    std::function<void(Panel&, bool manual)> start_update_check;
    std::function<void(Panel&)> start_install;
  };
  struct Services {
    ui::win32::Window* window = nullptr;
    ui::Globals* globals = nullptr;
    ui::ForegroundExecutor* foreground = nullptr;
    std::function<void()> close;
    std::uint64_t view_id = 0;
    Hooks hooks;
  };

  explicit WindowPanelHost(Services services) : services_(std::move(services)) {}

  const ui::FocusHandle& focus_handle() const { return focus_; }
  void set_view_id(std::uint64_t id) { services_.view_id = id; }
  void set_hooks(Hooks hooks) { services_.hooks = std::move(hooks); }

  std::optional<update::Release> cached_release() override;
  std::optional<core::Hotkey> resident_hotkey() override;
  std::vector<std::filesystem::path> recent() override;
  core::Status save_settings(const core::Settings& settings) override;
  core::Status set_run_at_login(bool enable) override;
  bool run_at_login_enabled() override;
  design::Palette resolve_palette(const core::Settings& settings) override;
  void apply_theme(core::Theme theme) override;
  void focus_panel() override;
  void close_window() override;
  void open_keyboard_settings() override;
  void toggle_shortcut_recording(Panel& panel) override;
  void apply_shortcut(Panel& panel, core::Hotkey hotkey) override;
  void cancel_recording() override;
  void open_folder_picker(Panel& panel) override;
  void navigate_folder(Panel& panel, const std::string& path_text) override;
  void start_update_check(Panel& panel, bool manual) override;
  void start_install(Panel& panel) override;

 private:
  Services services_;
  ui::FocusHandle focus_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace nesk::studio::panel
