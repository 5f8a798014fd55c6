#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/settings.h"
#include "studio/design/palette.h"
#include "update/release.h"

namespace nesk::studio::panel {

struct Panel;

// Everything the panel does outside its own state: the settings file, the sign-in value, the
// look, the resident, the shell and the pieces built elsewhere (recording, folder picker,
// update check and install). Tests replace it with a recorder. UI thread only.
class PanelHost {
 public:
  virtual ~PanelHost() = default;

  // Start-up reads.
  virtual std::optional<update::Release> cached_release() = 0;
  virtual std::optional<core::Hotkey> resident_hotkey() = 0;
  virtual std::vector<std::filesystem::path> recent() = 0;

  virtual core::Status save_settings(const core::Settings& settings) = 0;
  virtual core::Status set_run_at_login(bool enable) = 0;
  virtual bool run_at_login_enabled() = 0;
  // The look of these settings under the current Windows state.
  virtual design::Palette resolve_palette(const core::Settings& settings) = 0;
  // The component library's light or dark mode from the theme setting.
  virtual void apply_theme(core::Theme theme) = 0;

  virtual void focus_panel() = 0;
  virtual void close_window() = 0;
  virtual void open_keyboard_settings() = 0;

  // Shortcut recording: the Capture section's button, the two fixed shortcuts of the Print
  // Screen hint, and the cancel that every page change makes (also without a recording: it
  // clears what the window keeps for one; the panel then drops its recording).
  virtual void toggle_shortcut_recording(Panel& panel) = 0;
  virtual void apply_shortcut(Panel& panel, core::Hotkey hotkey) = 0;
  virtual void cancel_recording() = 0;

  // The folder picker: opening it from the Files section, and Enter on its path field.
  virtual void open_folder_picker(Panel& panel) = 0;
  virtual void navigate_folder(Panel& panel, const std::string& path_text) = 0;

  // The update card: a check (manual from its button) and the installer hand-off of the known
  // release; both move the card on at once (Checking, Downloading) unless it is busy.
  virtual void start_update_check(Panel& panel, bool manual) = 0;
  virtual void start_install(Panel& panel) = 0;
};

}  // namespace nesk::studio::panel
