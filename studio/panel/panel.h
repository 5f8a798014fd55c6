#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"
#include "core/text_choice.h"
#include "studio/design/palette.h"
#include "studio/panel/folder_picker/folder_picker.h"
#include "studio/panel/panel_host.h"
#include "studio/panel/panel_page.h"
#include "studio/panel/slider.h"
#include "studio/panel/updates/update_state.h"
#include "ui/view/status_line.h"
#include "ui/view/ui_task.h"
#include "update/release.h"

namespace nesk::studio::panel {

// What the launch step hands the panel.
struct PanelStart {
  core::Settings settings;
  bool open_settings = false;   // started with "--settings"
  bool hotkey_conflict = false;  // started with "--hotkey-conflict"
  std::optional<std::string> initial_status;
};

// The tray panel's state: its own copy of the settings, the page on view, the status line, the
// update card, the overlays of other pieces and the look. UI thread only; every effect outside
// it goes through the host.
struct Panel {
  // Reads what the panel shows at start through the host and, when it opens on the settings
  // index with automatic updates on, starts the first check.
  Panel(PanelStart start, PanelHost& host);

  core::Settings settings;
  std::vector<std::filesystem::path> recent;
  // The update card, written by the update logic alone (PanelUpdates through the host).
  std::optional<update::Release> available_update;
  UpdateState update_state;
  std::optional<FolderPicker> folder_picker;
  ui::StatusLine status;
  std::optional<ui::UiTask> recording;  // the running shortcut recording
  std::optional<core::Hotkey> active_hotkey;
  design::Palette palette;
  std::optional<SliderDrag> slider_drag;
  bool hotkey_conflict = false;
  bool run_at_login = false;
  PanelPage page;
  PanelHost& host;
};

// The cached release when it is newer than the running programs.
std::optional<update::Release> newer_release(std::optional<update::Release> cached);

// tr(panel, russian, english): a text pair in the panel's language.
using core::tr;

// The one way to change the page: ends a recording, a slider drag (saving it) and the folder
// picker, clears the status line, starts the first automatic check on the settings index.
void set_page(Panel& panel, PanelPage page);

// Back: closes the picker, else one level up, closing the window from Home.
void go_back(Panel& panel);

// What a key handler asks of the window after the panel has seen the key.
struct KeyOutcome {
  enum class Focus { Stay, Next, Previous };
  bool stop = false;  // the key goes no further (and the window moves no focus of its own)
  Focus focus = Focus::Stay;
  bool operator==(const KeyOutcome&) const = default;
};

// Escape before the focused element sees it: Back unless a recording runs.
KeyOutcome panel_escape(Panel& panel, std::string_view key);
// Enter and Tab after the focused element: Enter navigates the open picker to its typed path;
// Tab moves the focus by the tab order, backwards with Shift.
KeyOutcome panel_key_down(Panel& panel, std::string_view key, bool shift);

// The observers; each returns whether the panel needs drawing again.
bool panel_accent_changed(Panel& panel);
bool panel_deactivated(Panel& panel, bool active);
bool panel_appearance_changed(Panel& panel);

// The update card's button: the install hand-off when a newer release is known, else a manual
// check.
void update_action(Panel& panel);

}  // namespace nesk::studio::panel
