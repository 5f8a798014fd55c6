/*
 * Tests change_setting, which applies a packed code to the panel's settings, saves them at once,
 * resolves the palette again and, for theme codes, applies the theme. It also tests
 * persist_settings, which saves the settings as they stand. Every case starts from a panel with an
 * unsaved glass value and an old status, so a test can see that a save carries every pending value
 * and clears the status. A failed save puts settings, palette and theme back and shows the error.
 */
#include <gtest/gtest.h>

#include <functional>

#include "recording_panel_host.h"
#include "studio/panel/setting_change.h"

namespace nesk::studio::panel {
namespace {

struct ChangeCase {
  const char* name;
  SettingChange code;
  std::function<void(core::Settings&)> effect;
};

// The low byte picks the setting and the next byte its value, so 0x100 and 0x200 give values 1 and
// 2 to kind 0. The format keeps only bit 0 of its value: 0x201 reads value 2, giving Png. Kinds 5
// to 9 carry no value; they select the system accent or flip a flag.
std::vector<ChangeCase> change_cases() {
  using core::Settings;
  return {
      {"copy immediately", 0x100, [](Settings& s) { s.copy = core::CopyPolicy::Immediate; }},
      {"copy manually", 0x200, [](Settings& s) { s.copy = core::CopyPolicy::Manual; }},
      {"copy on done, already chosen", 0x000, [](Settings&) {}},
      {"jpeg", 0x101, [](Settings& s) { s.format = core::ImageFormat::Jpeg; }},
      {"png, value masked to bit 0", 0x201, [](Settings& s) { s.format = core::ImageFormat::Png; }},
      {"light theme", 0x102, [](Settings& s) { s.theme = core::Theme::Light; }},
      {"dark theme", 0x202, [](Settings& s) { s.theme = core::Theme::Dark; }},
      {"russian", 0x103, [](Settings& s) { s.language = core::Language::Ru; }},
      {"english", 0x203, [](Settings& s) { s.language = core::Language::En; }},
      {"a swatch", accent_change(0xA599E3),
       [](Settings& s) {
         s.accent = 0xA599E3;
         s.windows_accent = false;
       }},
      {"windows colour", 5, [](Settings& s) { s.windows_accent = true; }},
      {"autosave", 6, [](Settings& s) { s.autosave = !s.autosave; }},
      {"cursor", 7, [](Settings& s) { s.cursor = !s.cursor; }},
      {"automatic updates", 9, [](Settings& s) { s.auto_updates = !s.auto_updates; }},
  };
}

Panel make_panel(RecordingPanelHost& host) {
  PanelStart start;
  start.settings = core::default_settings();
  // The system accent starts on so the swatch case shows it turning off.
  start.settings.windows_accent = true;
  start.settings.autosave = true;
  start.settings.auto_updates = false;
  Panel panel(std::move(start), host);
  panel.page = PanelPage::of(SettingsSection::Appearance);
  panel.settings.glass = 40;  // a slider value an earlier failed save left unsaved
  // An old status lets each test see a successful save clear it.
  panel.status.show("an earlier error");
  host.calls.clear();
  return panel;
}

TEST(ChangeSetting, EverySettingIsSavedAtOnce) {
  for (const ChangeCase& c : change_cases()) {
    RecordingPanelHost host;
    Panel panel = make_panel(host);
    core::Settings expected = panel.settings;
    c.effect(expected);
    change_setting(panel, c.code);
    EXPECT_EQ(panel.settings, expected) << c.name;
    ASSERT_EQ(host.saved.size(), 1u) << c.name;
    EXPECT_EQ(host.saved[0], expected) << c.name;
    EXPECT_FALSE(panel.status) << c.name;
    // The palette is resolved from the new settings, so its accent tracks them whichever setting
    // changed.
    EXPECT_EQ(panel.palette.accent, ui::rgb(expected.accent)) << c.name;
    // Theme codes have kind 2 in the low byte; only they add an apply_theme call after the
    // palette.
    const bool theme = (c.code & 0xFF) == 2;
    std::vector<std::string> calls{"save", "palette"};
    if (theme) calls.push_back("theme " + std::to_string(static_cast<int>(expected.theme)));
    EXPECT_EQ(host.calls, calls) << c.name;
  }
}

TEST(ChangeSetting, AFailedSavePutsEverythingBack) {
  for (const ChangeCase& c : change_cases()) {
    RecordingPanelHost host;
    Panel panel = make_panel(host);
    host.save_error = core::Error{"Missing parent folder", {"settings.json"}};
    const core::Settings before = panel.settings;
    // This is the palette expected after the rollback, resolved from the settings before the
    // change.
    const design::Palette palette_before = host.resolve_palette(before);
    change_setting(panel, c.code);
    EXPECT_EQ(panel.settings, before) << c.name;
    EXPECT_EQ(panel.status, "Missing parent folder") << c.name;
    EXPECT_EQ(panel.palette.dark, palette_before.dark) << c.name;
    EXPECT_EQ(panel.palette.accent, palette_before.accent) << c.name;
    if ((c.code & 0xFF) == 2) {
      // The earlier theme casts to 0, and the rollback applies it last.
      EXPECT_EQ(host.calls.back(), "theme 0") << c.name;  // the restored theme
    }
  }
}

TEST(ChangeSetting, TogglesFlipWhatTheSettingsHold) {
  RecordingPanelHost host;
  Panel panel = make_panel(host);
  // Each change flips the stored value, so the two saves hold true and then false.
  change_setting(panel, 7);
  change_setting(panel, 7);
  EXPECT_FALSE(panel.settings.cursor);
  ASSERT_EQ(host.saved.size(), 2u);
  EXPECT_TRUE(host.saved[0].cursor);
  EXPECT_FALSE(host.saved[1].cursor);
}

TEST(ChangeSetting, TheSignInSwitchWritesTheRegistryOnly) {
  struct Case {
    const char* name;
    bool before;
    bool fails;
    bool after;
    const char* call;
  };
  const Case cases[] = {
      {"on", false, false, true, "login on"},
      {"off", true, false, false, "login off"},
      {"refused", false, true, false, "login on"},
  };
  for (const Case& c : cases) {
    RecordingPanelHost host;
    host.login_value = c.before;
    Panel panel = make_panel(host);
    if (c.fails) host.login_error = core::Error{"Access is denied.", {}};
    const core::Settings before = panel.settings;
    // Kind 8 sets run-at-login through the host only: the settings stay as they were, nothing is
    // saved and no palette is resolved. On refusal, run_at_login keeps its old value and the
    // status shows the error.
    change_setting(panel, 8);
    EXPECT_EQ(panel.run_at_login, c.after) << c.name;
    EXPECT_EQ(panel.settings, before) << c.name;
    EXPECT_EQ(host.calls, std::vector<std::string>{c.call}) << c.name;  // no save, no palette
    EXPECT_EQ(panel.status, c.fails ? std::optional<std::string>("Access is denied.") : std::nullopt) << c.name;
  }
}

TEST(ChangeSetting, UnknownKindsChangeNothing) {
  RecordingPanelHost host;
  Panel panel = make_panel(host);
  const core::Settings before = panel.settings;
  // Kind 10 lies past the known kinds: no change, no save, no palette.
  change_setting(panel, 10);
  EXPECT_EQ(panel.settings, before);
  EXPECT_TRUE(host.calls.empty());
}

TEST(PersistSettings, KeepsTheValueOnFailureAndClearsTheStatusOnSuccess) {
  RecordingPanelHost host;
  Panel panel = make_panel(host);
  host.save_error = core::Error{"Disk full", {}};
  // The failed save leaves glass at 40 in settings, so the next save still carries it.
  persist_settings(panel);
  EXPECT_EQ(panel.status, "Disk full");
  EXPECT_EQ(panel.settings.glass, 40);
  host.save_error.reset();
  persist_settings(panel);
  EXPECT_FALSE(panel.status);
  ASSERT_EQ(host.saved.size(), 1u);
  EXPECT_EQ(host.saved[0].glass, 40);
}

}  // namespace
}  // namespace nesk::studio::panel
