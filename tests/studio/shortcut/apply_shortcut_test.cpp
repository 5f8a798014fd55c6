/*
 * Checks apply_shortcut and validate_recorded_key against a scripted host. Each registration
 * request is answered from a queue and logged, the resident's current hotkey is a fixed answer,
 * and saving can be made to fail. PanelSlice supplies the fields that ShortcutState reaches,
 * starting from Print Screen configured while the resident holds Ctrl+Shift+4. Each test then
 * reads back the setting, active hotkey, conflict flag and status after one call.
 */
#include "studio/shortcut/apply_shortcut.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace nesk::studio::shortcut {
namespace {

// A resident and a settings file that answer as scripted and record what they were asked.
struct ScriptedHost {
  std::deque<bool> registrations;  // answers to MSG_SET_HOTKEY, in order; false when run out
  std::optional<core::Hotkey> resident_holds;
  bool save_fails = false;
  std::vector<core::Hotkey> asked;
  std::vector<core::Hotkey> saved;

  // The lambdas capture this, so the ScriptedHost must outlive the returned ShortcutHost; each
  // test keeps it alive for the whole call.
  ShortcutHost host() {
    return ShortcutHost{
        .set_resident_hotkey =
            [this](std::uint32_t mods, std::uint32_t vk) {
              asked.push_back({mods, vk});
              if (registrations.empty()) return false;
              const bool registered = registrations.front();
              registrations.pop_front();
              return registered;
            },
        .query_resident_hotkey = [this] { return resident_holds; },
        .save_settings =
            [this](const core::Settings& settings) -> core::Status {
              // A failing save leaves saved untouched, so saved lists only successful writes.
              if (save_fails) return core::Error{"Access is denied. (os error 5)", {"settings.json"}};
              saved.push_back(settings.hotkey);
              return {};
            },
    };
  }
};

// The panel's slice: configured Print Screen, the resident on its Ctrl+Shift+4 fallback.
struct PanelSlice {
  core::Settings settings;
  std::optional<core::Hotkey> active_hotkey = core::Hotkey{6, 0x34};
  bool hotkey_conflict = true;
  ui::StatusLine status;

  PanelSlice() { settings.language = core::Language::En; }
  // The returned state reaches this slice's own fields, which the tests read after the call.
  ShortcutState state() { return {settings, active_hotkey, hotkey_conflict, status}; }
};

constexpr core::Hotkey PRINT{0, 0x2C};
constexpr core::Hotkey FALLBACK{6, 0x34};
constexpr core::Hotkey CHOSEN{3, 0x41};  // Ctrl+Alt+A

TEST(ApplyShortcut, RegisteredFirstSavedOnlyThenAndTheResidentsRealHotkeyShown) {
  struct Case {
    const char* what;
    std::deque<bool> registrations;
    bool save_fails;
    std::optional<core::Hotkey> resident_holds;
    std::vector<core::Hotkey> asked;
    std::vector<core::Hotkey> saved;
    core::Hotkey setting;
    std::optional<core::Hotkey> active;
    bool conflict;
    std::string status;
  };
  // In every case the active hotkey equals what the resident reports. The conflict flag is set
  // whenever that differs from the setting: FALLBACK against PRINT is a conflict, PRINT against
  // PRINT is not, and no answer at all counts as one. When saving fails, the old hotkey is asked
  // for again, second in asked, and the setting stays PRINT.
  const Case cases[] = {
      {"the resident refuses: nothing saved", {false}, false, FALLBACK, {CHOSEN}, {}, PRINT, FALLBACK, true,
       "Shortcut unavailable. Choose another."},
      {"registered and saved", {true}, false, CHOSEN, {CHOSEN}, {CHOSEN}, CHOSEN, CHOSEN, false, "Shortcut saved"},
      {"save fails, the old one registered again", {true, true}, true, PRINT, {CHOSEN, PRINT}, {}, PRINT, PRINT, false,
       "Access is denied. (os error 5)"},
      {"save fails and the old one stays taken: the resident keeps the new one", {true, false}, true, CHOSEN,
       {CHOSEN, PRINT}, {}, PRINT, CHOSEN, true, "Access is denied. (os error 5)"},
      {"save fails and the resident has gone silent", {true, false}, true, std::nullopt, {CHOSEN, PRINT}, {}, PRINT,
       std::nullopt, true, "Access is denied. (os error 5)"},
  };
  for (const Case& c : cases) {
    // A fresh host and slice per case, so registration queues and status do not carry over.
    ScriptedHost scripted{c.registrations, c.resident_holds, c.save_fails, {}, {}};
    PanelSlice panel;
    apply_shortcut(scripted.host(), panel.state(), CHOSEN.mods, CHOSEN.key);
    EXPECT_EQ(scripted.asked, c.asked) << c.what;
    EXPECT_EQ(scripted.saved, c.saved) << c.what;
    EXPECT_EQ(panel.settings.hotkey, c.setting) << c.what;
    EXPECT_EQ(panel.active_hotkey, c.active) << c.what;
    EXPECT_EQ(panel.hotkey_conflict, c.conflict) << c.what;
    EXPECT_EQ(panel.status, c.status) << c.what;
  }
}

TEST(ApplyShortcut, TextsFollowTheLanguage) {
  ScriptedHost scripted{{true}, CHOSEN, false, {}, {}};
  PanelSlice panel;
  panel.settings.language = core::Language::Ru;
  apply_shortcut(scripted.host(), panel.state(), CHOSEN.mods, CHOSEN.key);
  EXPECT_EQ(panel.status, "Сочетание сохранено");
}

TEST(ValidateRecordedKey, RefusedCombinationsNeverReachTheResident) {
  const std::string refused = "Choose a shortcut with Ctrl, Alt or Shift. Windows reserves F12.";
  struct Case {
    const char* what;
    RecordedKey recorded;
    std::optional<std::string> status;
    bool asked;
  };
  // Refused: a key with no modifiers unless it is F1 to F24 or Print Screen, and F12 with or
  // without Ctrl. Accepted keys are registered and report Shortcut saved, while cancelled does
  // nothing at all.
  const Case cases[] = {
      {"cancelled", std::nullopt, std::nullopt, false},
      {"Ctrl+Shift+S", core::Hotkey{6, 0x53}, "Shortcut saved", true},
      {"A alone", core::Hotkey{0, 0x41}, refused, false},
      {"F12 alone", core::Hotkey{0, 0x7B}, refused, false},
      {"Ctrl+F12", core::Hotkey{2, 0x7B}, refused, false},
      {"F5 alone", core::Hotkey{0, 0x74}, "Shortcut saved", true},
      {"F1 alone", core::Hotkey{0, 0x70}, "Shortcut saved", true},
      {"F24 alone", core::Hotkey{0, 0x87}, "Shortcut saved", true},
      {"the key after F24 alone", core::Hotkey{0, 0x88}, refused, false},
      {"Print Screen alone", PRINT, "Shortcut saved", true},
      {"Win+4", core::Hotkey{8, 0x34}, "Shortcut saved", true},
  };
  for (const Case& c : cases) {
    // The resident reports no hotkey afterwards, yet an accepted key still reads Shortcut saved.
    ScriptedHost scripted{{true}, std::nullopt, false, {}, {}};
    PanelSlice panel;
    validate_recorded_key(scripted.host(), panel.state(), c.recorded);
    EXPECT_EQ(panel.status, c.status) << c.what;
    EXPECT_EQ(!scripted.asked.empty(), c.asked) << c.what;
    if (c.recorded) {
      // recorded_key_accepted agrees with whether validate_recorded_key asked the resident.
      EXPECT_EQ(recorded_key_accepted(*c.recorded), c.asked) << c.what;
    }
  }
}

TEST(ValidateRecordedKey, TheRefusalReadsInRussianToo) {
  // An empty script is enough, because the refused key never reaches set_resident_hotkey.
  ScriptedHost scripted;
  PanelSlice panel;
  panel.settings.language = core::Language::Ru;
  validate_recorded_key(scripted.host(), panel.state(), core::Hotkey{0, 0x41});
  EXPECT_EQ(panel.status, "Выберите сочетание с Ctrl, Alt или Shift. F12 зарезервирована Windows.");
}

}  // namespace
}  // namespace nesk::studio::shortcut
