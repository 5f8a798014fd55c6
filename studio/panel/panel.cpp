/*
 * Holds the panel's navigation and its small state rules. The constructor fills the panel from the
 * host's start-up reads. set_page is the single place where the page changes and where page-bound
 * state is torn down. The key handlers return a KeyOutcome that tells the window whether to stop
 * the key and where to move focus. Each observer returns true only when it changed what is drawn.
 */
#include "studio/panel/panel.h"

#include "core/text_choice.h"
#include "studio/panel/setting_change.h"

namespace nesk::studio::panel {

// Members are initialised in their order of declaration, so `palette` reads the already-moved
// `settings`. The reference member `host` is declared last, so the initialisers use the parameter
// `host_` instead.
Panel::Panel(PanelStart start, PanelHost& host_)
    : settings(std::move(start.settings)),
      recent(host_.recent()),
      available_update(newer_release(host_.cached_release())),
      status(std::move(start.initial_status)),
      active_hotkey(host_.resident_hotkey()),
      palette(host_.resolve_palette(settings)),
      hotkey_conflict(start.hotkey_conflict),
      run_at_login(host_.run_at_login_enabled()),
      page(start.open_settings ? PanelPage::settings_index() : PanelPage::home()),
      host(host_) {
  host.focus_panel();
  // The first page is set directly, without set_page, so the first automatic check has to be
  // started here when the panel opens on the settings index.
  if (start.open_settings && settings.auto_updates) host.start_update_check(*this, false);
}

std::optional<update::Release> newer_release(std::optional<update::Release> cached) {
  if (!cached) return std::nullopt;
  const core::Result<bool> newer = update::is_newer_release(*cached, update::CURRENT_VERSION);
  // A failed version comparison counts the same as a release that is not newer, and the card
  // offers no update.
  if (!newer || !newer.value()) return std::nullopt;
  return cached;
}

void set_page(Panel& panel, PanelPage page) {
  // The host is asked to cancel even when there is no recording, and the panel's own recording is
  // then dropped.
  panel.host.cancel_recording();
  panel.recording.reset();
  panel.status.clear();
  if (panel.slider_drag) {
    panel.slider_drag.reset();
    // A drag cut short by the page change is still saved.
    persist_settings(panel);
  }
  panel.folder_picker.reset();
  panel.page = page;
  // Only an Idle card starts a check, so visiting the index again does not restart a check that is
  // running or finished.
  if (page.kind == PanelPage::Kind::SettingsIndex && panel.settings.auto_updates &&
      panel.update_state.stage == UpdateStage::Idle) {
    panel.host.start_update_check(panel, false);
  }
  panel.host.focus_panel();
}

void go_back(Panel& panel) {
  // With the picker open, Back always goes to the Files section, whatever the page.
  if (panel.folder_picker) return set_page(panel, PanelPage::of(SettingsSection::Files));
  switch (panel.page.kind) {
    case PanelPage::Kind::Home: return panel.host.close_window();
    case PanelPage::Kind::SettingsIndex: return set_page(panel, PanelPage::home());
    case PanelPage::Kind::Section: return set_page(panel, PanelPage::settings_index());
  }
}

KeyOutcome panel_escape(Panel& panel, std::string_view key) {
  // A default outcome means the key is not stopped and focus stays, so the recording receives
  // Escape itself.
  if (key != "escape" || panel.recording) return {};
  go_back(panel);
  return {true, KeyOutcome::Focus::Stay};
}

KeyOutcome panel_key_down(Panel& panel, std::string_view key, bool shift) {
  if (panel.recording) return {};
  if (key == "enter") {
    // Enter is never stopped, even when it navigates the picker.
    if (panel.folder_picker) panel.host.navigate_folder(panel, panel.folder_picker->path_field->value());
    return {};
  }
  // The window would move the focus itself after an unstopped Tab: stopped here so that it
  // moves once.
  if (key == "tab") return {true, shift ? KeyOutcome::Focus::Previous : KeyOutcome::Focus::Next};
  return {};
}

bool panel_accent_changed(Panel& panel) {
  // With the Windows accent off, a new accent matters only while the Appearance section is on
  // view; otherwise nothing is redrawn.
  if (!panel.settings.windows_accent && !panel.page.is_section(SettingsSection::Appearance)) return false;
  panel.palette = panel.host.resolve_palette(panel.settings);
  return true;
}

bool panel_deactivated(Panel& panel, bool active) {
  // Losing activation during a drag ends the drag and saves it; in any other case nothing changes.
  if (active || !panel.slider_drag) return false;
  panel.slider_drag.reset();
  persist_settings(panel);
  return true;
}

bool panel_appearance_changed(Panel& panel) {
  if (panel.settings.theme != core::Theme::System) return false;
  panel.palette = panel.host.resolve_palette(panel.settings);
  return true;
}

void update_action(Panel& panel) {
  if (panel.available_update) {
    panel.host.start_install(panel);
  } else {
    panel.host.start_update_check(panel, true);
  }
}

}  // namespace nesk::studio::panel
