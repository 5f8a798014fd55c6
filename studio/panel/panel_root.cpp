#include "studio/panel/panel_root.h"

#include <memory>

#include "studio/design/silk/embedded_images.h"
#include "studio/design/windows_accent/windows_accent.h"
#include "studio/panel/home/thumbnail_jobs.h"
#include "studio/panel/panel_act.h"
#include "studio/panel/panel_picker_host.h"
#include "studio/panel/panel_view.h"
#include "studio/panel/updates/panel_updates.h"
#include "studio/panel/updates/window_update_host.h"
#include "studio/shortcut/apply_shortcut.h"
#include "studio/shortcut/panel_subclass.h"
#include "studio/shortcut/recording_toggle.h"
#include "studio/shortcut/shortcut_tasks.h"
#include "core/unicode.h"
#include "ui/base/clock.h"
#include "ui/view/view.h"
#include "ui/win32/system_clipboard.h"
#include "update/update_cache.h"

namespace nesk::studio::panel {
namespace {

// The view's state: the host first, so that it outlives the panel that refers to it.
struct PanelScreen {
  explicit PanelScreen(WindowPanelHost::Services services) : host(std::move(services)) {}
  WindowPanelHost host;
  // Before the panel: its path field holds them.
  ui::SteadyClock clock;
  ui::win32::SystemClipboard clipboard;
  std::unique_ptr<Panel> panel;
  design::BackdropCell backdrop = std::make_shared<std::optional<ui::GlassBackdrop>>();
  HomeParts home;
  // Made on the first check or install, over the panel's update card.
  std::unique_ptr<PanelUpdates> updates;
  // The window's subclass; absent when it could not be attached (no recording, no settings
  // requests from the resident, no light dismiss).
  std::optional<shortcut::ShortcutField> shortcut_field;
  PickerJobs picker_jobs;
  PanelPickerHost::Services picker_services;
  std::vector<ui::Subscription> observers;
};

using WeakScreen = ui::WeakView<PanelScreen>;

PanelUpdates& updates_of(PanelScreen& screen, Panel& panel, ui::win32::Application& app, HWND window,
                         const std::function<void()>& close, const WeakScreen& weak) {
  if (screen.updates) return *screen.updates;
  WindowUpdateHost::Services services{&app.background(), &app.foreground(), window, close, {},
                                      update::shipped_endpoint(), update::updates_dir()};
  auto host = std::make_unique<WindowUpdateHost>(std::move(services));
  WindowUpdateHost& attached = *host;
  screen.updates = std::make_unique<PanelUpdates>(std::move(host), panel.update_state, panel.available_update);
  // Results of the check and the download come back here while the panel lives.
  attached.attach(
      [weak](const WindowUpdateHost::Apply& step) {
        (void)weak.update([&](PanelScreen& s, const ui::ViewContext& cx) {
          if (!s.updates || !s.panel) return;
          step(*s.updates);
          cx.notify();
        });
      },
      panel.settings);
  return *screen.updates;
}

// Ends a recording in progress as cancelled; its task then hands the panel nothing to apply.
void cancel_recording(PanelScreen& screen) {
  if (screen.shortcut_field) shortcut::finish_recording(screen.shortcut_field->window, *screen.shortcut_field->cell, {});
}

PanelPickerHost picker_host(PanelScreen& screen, Panel& panel) {
  return PanelPickerHost(panel, screen.picker_jobs, screen.picker_services);
}

shortcut::ShortcutState shortcut_state(Panel& panel) {
  return {panel.settings, panel.active_hotkey, panel.hotkey_conflict, panel.status};
}

// A recording's outcome: the panel drops its recording, then checks and applies the keys.
void recording_done(const WeakScreen& weak, shortcut::RecordedKey key) {
  (void)weak.update([&](PanelScreen& s, const ui::ViewContext& cx) {
    if (!s.panel) return;
    s.panel->recording.reset();
    shortcut::validate_recorded_key(shortcut::system_shortcut_host(), shortcut_state(*s.panel), key);
    cx.notify();
  });
}

// A settings request from the resident moves Home to the settings index; false once the panel
// is gone, which ends the task that waits for them.
bool settings_requested(const WeakScreen& weak) {
  return weak
      .update([](PanelScreen& s, const ui::ViewContext& cx) {
        if (!s.panel) return;
        if (s.panel->page.kind == PanelPage::Kind::Home) set_page(*s.panel, PanelPage::settings_index());
        cx.notify();
      })
      .ok();
}

WindowPanelHost::Hooks piece_hooks(PanelScreen* screen, ui::win32::Application& app, HWND handle,
                                   const std::function<void()>& close, const WeakScreen& weak) {
  WindowPanelHost::Hooks hooks;
  hooks.start_update_check = [screen, &app, handle, close, weak](Panel& panel, bool manual) {
    updates_of(*screen, panel, app, handle, close, weak).start_update_check(manual);
  };
  hooks.start_install = [screen, &app, handle, close, weak](Panel& panel) {
    updates_of(*screen, panel, app, handle, close, weak).on_update_action();
  };
  hooks.toggle_shortcut_recording = [screen, &app, weak](Panel& panel) {
    // The resident forwards only the pair it holds; a panel that did not learn it at start (no
    // answer within the time) asks again, or a press of it could never be recorded.
    if (!panel.recording && !panel.active_hotkey) panel.active_hotkey = shortcut::system_shortcut_host().query_resident_hotkey();
    shortcut::toggle_shortcut_recording(
        shortcut::RecordingPanel{screen->shortcut_field, panel.recording, panel.status, panel.settings, panel.active_hotkey},
        app.foreground(), [&panel] { panel.host.focus_panel(); },
        [weak](shortcut::RecordedKey key) { recording_done(weak, key); });
  };
  hooks.apply_shortcut = [screen](Panel& panel, core::Hotkey hotkey) {
    // A recording started earlier would hold a pair the resident no longer has.
    cancel_recording(*screen);
    shortcut::apply_shortcut(shortcut::system_shortcut_host(), shortcut_state(panel), hotkey.mods, hotkey.key);
  };
  hooks.cancel_recording = [screen] { cancel_recording(*screen); };
  hooks.open_folder_picker = [screen](Panel& panel) {
    PanelPickerHost host = picker_host(*screen, panel);
    open_folder_picker(host);
  };
  hooks.navigate_folder = [screen](Panel& panel, const std::string& typed) {
    PanelPickerHost host = picker_host(*screen, panel);
    navigate_folder(host, std::filesystem::path(core::to_wide(typed)));
  };
  return hooks;
}

// The folder picker page in the settings pages' frame; its controls act on the panel.
ui::Element picker_page(ui::RenderContext& cx, PanelScreen& s, const PanelAct& act) {
  const Panel& panel = *s.panel;
  FolderPickerActions actions;
  PanelScreen* screen = &s;
  actions.navigate = [act, screen](std::filesystem::path folder) {
    act([&](Panel& p) {
      PanelPickerHost host = picker_host(*screen, p);
      navigate_folder(host, std::move(folder));
    });
  };
  actions.cancel = [act] { act([](Panel& p) { go_back(p); }); };
  actions.use_folder = [act, screen] {
    act([&](Panel& p) {
      PanelPickerHost host = picker_host(*screen, p);
      use_picked_folder(host);
    });
  };
  return panel_folder_picker(cx, panel, act, actions);
}

}  // namespace

ui::WindowCore::RenderRoot panel_root(ui::win32::Application& app, ui::win32::Window& window, PanelStart start,
                                      std::function<void()> close, WindowClosing closing) {
  WindowPanelHost::Services services{&window, &app.globals(), &app.foreground(), close, 0, {}};
  auto view = ui::View<PanelScreen>::make(app.views(), std::move(services));
  window.watch(view.id());
  view->host.set_view_id(view.id());
  const WeakScreen weak = view.downgrade();
  PanelScreen* screen = view.operator->();
  const HWND handle = window.native_handle();
  view->host.set_hooks(piece_hooks(screen, app, handle, close, weak));

  ui::win32::Window* watched = &window;
  screen->picker_services = {&app.views(), &app.text(), &screen->clipboard, &screen->clock,
                             [watched](ui::ViewId id) { watched->watch(id); },
                             [weak] { (void)weak.update([](PanelScreen&, const ui::ViewContext& cx) { cx.notify(); }); }};
  screen->picker_jobs.pool = &app.background();
  screen->picker_jobs.ui = &app.foreground();
  // A listing reaches the panel only while it and its window are there.
  screen->picker_jobs.panel = [weak, handle](const std::function<void(PickerHost&)>& body) {
    if (!IsWindow(handle)) return false;
    return weak
        .update([&](PanelScreen& s, const ui::ViewContext& cx) {
          if (!s.panel) return;
          PanelPickerHost host = picker_host(s, *s.panel);
          body(host);
          cx.notify();
        })
        .ok();
  };

  // The subclass before the panel, whose first page change may end a recording through it.
  if (core::Result<shortcut::ShortcutField> field = shortcut::attach_shortcut_field(handle)) {
    screen->shortcut_field = std::move(field.value());
    spawn_detached(app.foreground(), shortcut::settings_request_task(std::move(screen->shortcut_field->wake_receiver),
                                                                     [weak] { return settings_requested(weak); }));
  }
  view->panel = std::make_unique<Panel>(std::move(start), view->host);

  screen->home.logo = design::brand_image();
  screen->home.host = std::make_unique<WindowHomeHost>(handle, closing, screen->panel->status);
  screen->home.thumbnails = Thumbnails::create(thumbnails_on_pool(app.background(), app.foreground()), [weak] {
    (void)weak.update([](PanelScreen&, const ui::ViewContext& cx) { cx.notify(); });
  });
  // Handlers and observers reach the panel while the view lives; observers and pointer moves
  // redraw only when their decision changed something.
  const PanelAct act = [weak](std::function<void(Panel&)> change) {
    (void)weak.update([&](PanelScreen& s, const ui::ViewContext& cx) {
      change(*s.panel);
      cx.notify();
    });
  };
  const PanelTry try_act = [weak](std::function<bool(Panel&)> change) {
    (void)weak.update([&](PanelScreen& s, const ui::ViewContext& cx) {
      if (change(*s.panel)) cx.notify();
    });
  };
  view->observers.push_back(app.globals().observe<design::WindowsAccentColour>(
      [try_act] { try_act([](Panel& p) { return panel_accent_changed(p); }); }));
  view->observers.push_back(window.lifecycle().on_activation(
      [try_act](bool active) { try_act([active](Panel& p) { return panel_deactivated(p, active); }); }));
  view->observers.push_back(window.lifecycle().on_appearance(
      [try_act](ui::Appearance) { try_act([](Panel& p) { return panel_appearance_changed(p); }); }));
  return [view, act, try_act](ui::RenderContext& cx) -> ui::Element {
    PanelScreen& s = *view;
    const PageViews pages{[&](ui::RenderContext& c) { return panel_home(c, *s.panel, s.home, act); },
                          [&](ui::RenderContext& c) { return picker_page(c, s, act); }};
    return render_panel(cx, *s.panel, s.host.focus_handle(), act, try_act, s.backdrop, pages);
  };
}

}  // namespace nesk::studio::panel
