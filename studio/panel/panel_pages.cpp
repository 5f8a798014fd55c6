/*
 * Builds the panel's own pages. Home is drawn from a snapshot of the panel, together with handlers
 * that wrap each button's change in `act`. The folder picker is drawn inside the settings pages'
 * frame, with its header acting on the panel.
 */
#include "studio/panel/panel_pages.h"

#include "studio/panel/home/home_actions.h"
#include "studio/panel/home/home_view.h"
#include "studio/panel/settings_view/rows.h"

namespace nesk::studio::panel {

ui::Element panel_home(ui::RenderContext& cx, const Panel& panel, HomeParts& parts, const PanelAct& act) {
  const HomeState state{panel.settings,         panel.recent,          panel.available_update.has_value(),
                        panel.active_hotkey,    panel.hotkey_conflict, parts.logo};
  // The handlers keep a raw pointer that is valid only while `parts.host` owns that HomeHost.
  HomeHost* host = parts.host.get();
  HomeHandlers handlers;
  // The handlers run later through `act`, on the panel as it is at that moment, not on the const
  // one being drawn.
  handlers.open_settings = [act] { act([](Panel& p) { set_page(p, PanelPage::settings_index()); }); };
  handlers.fix_key = [act] { act([](Panel& p) { set_page(p, PanelPage::of(SettingsSection::Capture)); }); };
  handlers.dismiss = [act] { act([](Panel& p) { p.host.close_window(); }); };
  handlers.start_capture = [act, host] { act([host](Panel& p) { start_capture(p.settings, *host); }); };
  handlers.open_recent = [act, host](const std::filesystem::path& path) {
    act([host, path](Panel& p) { open_recent(path, p.settings, *host); });
  };
  handlers.open_folder = [act, host] { act([host](Panel& p) { open_save_folder(p.settings, *host); }); };
  handlers.quit = [act, host] { act([host](Panel& p) { quit_all(p.settings, *host); }); };
  return render_home(cx, panel.palette, state, *parts.thumbnails, handlers);
}

ui::Element panel_folder_picker(ui::RenderContext& cx, const Panel& panel, const PanelAct& act,
                                const FolderPickerActions& actions) {
  // The header routes Back and Dismiss through `act`, and the group takes its look from the
  // palette. The drive list is read again on every draw.
  PickerPageFrame frame{section_header(cx, panel, folder_picker_title(panel.settings), act), settings_group(panel.palette)};
  return render_folder_picker(cx, panel.palette, panel.settings, *panel.folder_picker, logical_drives(), actions,
                              std::move(frame));
}

}  // namespace nesk::studio::panel
