#pragma once

#include <functional>
#include <string>
#include <vector>

#include "fake_clipboard.h"
#include "fake_clock.h"
#include "fake_text_measurer.h"
#include "studio/panel/panel.h"
#include "ui/view/view_registry.h"

namespace nesk::studio::panel {

// A PanelHost that records its calls as short words and can be told to fail the settings save
// or the sign-in value. The palette it resolves carries the theme and accent it was given, so a
// test can tell which settings it came from.
class RecordingPanelHost final : public PanelHost {
 public:
  std::vector<std::string> calls;
  std::vector<core::Settings> saved;
  std::optional<core::Error> save_error, login_error;
  std::optional<update::Release> cached;
  std::optional<core::Hotkey> hotkey;
  bool login_value = false;
  bool transparency = true, animations = true;
  std::function<design::Palette(const core::Settings&)> palette_of;  // the real look, when set

  std::optional<update::Release> cached_release() override { return cached; }
  std::optional<core::Hotkey> resident_hotkey() override { return hotkey; }
  std::vector<std::filesystem::path> recent() override { return {}; }
  core::Status save_settings(const core::Settings& settings) override {
    calls.push_back("save");
    if (save_error) return *save_error;
    saved.push_back(settings);
    return {};
  }
  core::Status set_run_at_login(bool enable) override {
    calls.push_back(enable ? "login on" : "login off");
    if (login_error) return *login_error;
    login_value = enable;
    return {};
  }
  bool run_at_login_enabled() override { return login_value; }
  design::Palette resolve_palette(const core::Settings& settings) override {
    calls.push_back("palette");
    if (palette_of) return palette_of(settings);
    design::Palette p;
    p.dark = settings.theme == core::Theme::Dark;
    p.accent = ui::rgb(settings.accent);
    p.transparency = transparency;
    p.animations = animations;
    p.glass = transparency ? settings.glass / 100.0f : 0;
    p.motion = animations ? settings.motion / 100.0f : 0;
    return p;
  }
  void apply_theme(core::Theme theme) override { calls.push_back("theme " + std::to_string(static_cast<int>(theme))); }
  void focus_panel() override { calls.push_back("focus"); }
  void close_window() override { calls.push_back("close"); }
  void open_keyboard_settings() override { calls.push_back("keyboard settings"); }
  void toggle_shortcut_recording(Panel&) override { calls.push_back("record"); }
  void apply_shortcut(Panel&, core::Hotkey h) override {
    calls.push_back("shortcut " + std::to_string(h.mods) + "," + std::to_string(h.key));
  }
  void cancel_recording() override { calls.push_back("cancel recording"); }
  void open_folder_picker(Panel& panel) override {
    calls.push_back("open picker");
    panel.folder_picker = picker("C:\\shots");
  }
  void navigate_folder(Panel&, const std::string& text) override { calls.push_back("navigate " + text); }
  // The card turns Checking at once, as the update logic makes it.
  void start_update_check(Panel& panel, bool manual) override {
    calls.push_back(manual ? "check manual" : "check auto");
    panel.update_state = UpdateState{UpdateStage::Checking, {}};
  }
  void start_install(Panel&) override { calls.push_back("install"); }

  // An open picker whose path field holds `typed`.
  FolderPicker picker(const std::string& typed = {}) {
    FolderPicker p{{}, {}, ui::View<ui::TextInput>::make(views_, measurer_, clipboard_, clock_)};
    p.path_field->set_value(typed);
    return p;
  }

  int count(const std::string& call) const {
    int n = 0;
    for (const std::string& c : calls) n += c == call ? 1 : 0;
    return n;
  }

 private:
  ui::ViewRegistry views_;
  ui::testing::FakeTextMeasurer measurer_;
  ui::FakeClipboard clipboard_;
  ui::FakeClock clock_;
};

}  // namespace nesk::studio::panel
