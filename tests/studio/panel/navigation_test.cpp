/*
 * Tests the panel's navigation and observers against RecordingPanelHost. Escape and Back step from
 * a section to the index to home, and Tab and Enter move focus or drive the folder picker.
 * Switching pages ends overlays and saves an open slider drag. The automatic update check runs
 * once per panel, and start reads the host. Accent and theme changes redraw only when needed, and
 * every page gets a number. Each case builds a fresh host and panel.
 */
#include <gtest/gtest.h>

#include "recording_panel_host.h"
#include "studio/panel/setting_change.h"

namespace nesk::studio::panel {
namespace {

using Kind = PanelPage::Kind;
const PanelPage kHome = PanelPage::home();
const PanelPage kIndex = PanelPage::settings_index();
const PanelPage kCapture = PanelPage::of(SettingsSection::Capture);
const PanelPage kFiles = PanelPage::of(SettingsSection::Files);
const PanelPage kAppearance = PanelPage::of(SettingsSection::Appearance);

// Assigns the page after construction and clears the calls construction made, so each expectation
// counts only what the action under test did.
Panel make_panel(RecordingPanelHost& host, PanelPage page = PanelPage::home(), bool auto_updates = false) {
  PanelStart start;
  start.settings = core::default_settings();
  start.settings.auto_updates = auto_updates;
  Panel panel(std::move(start), host);
  panel.page = page;
  host.calls.clear();
  return panel;
}

// ShiftEscape sends the same "escape" key as Escape; the row only names that modifiers do not
// change the outcome.
enum class Act { Escape, Back, ShiftEscape };

struct BackCase {
  const char* name;
  PanelPage from;
  bool picker;
  bool recording;
  Act act;
  PanelPage to;
  bool closed;
  bool stopped;
};

TEST(PanelNavigation, EscapeAndBackGoOneLevelUp) {
  // Each row gives the starting page, whether a picker is open, whether shortcut recording runs,
  // the action, the page expected, whether the window closed and whether the key was consumed.
  // Escape on home closes the window. Escape with a picker dismisses it but keeps the page. Escape
  // while recording does nothing, while Back still leaves.
  const BackCase cases[] = {
      {"escape on a section", kCapture, false, false, Act::Escape, kIndex, false, true},
      {"escape with modifiers", kAppearance, false, false, Act::ShiftEscape, kIndex, false, true},
      {"escape on the index", kIndex, false, false, Act::Escape, kHome, false, true},
      {"escape on home", kHome, false, false, Act::Escape, kHome, true, true},
      {"escape with the picker", kFiles, true, false, Act::Escape, kFiles, false, true},
      {"escape while recording", kCapture, false, true, Act::Escape, kCapture, false, false},
      {"back on a section", kFiles, false, false, Act::Back, kIndex, false, false},
      {"back on the index", kIndex, false, false, Act::Back, kHome, false, false},
      {"back on home", kHome, false, false, Act::Back, kHome, true, false},
      {"back with the picker", kFiles, true, false, Act::Back, kFiles, false, false},
      {"back while recording", kCapture, false, true, Act::Back, kIndex, false, false},
  };
  for (const BackCase& c : cases) {
    RecordingPanelHost host;
    Panel panel = make_panel(host, c.from);
    if (c.picker) panel.folder_picker = host.picker();
    // An empty UiTask is enough: only whether recording holds a value is checked.
    if (c.recording) panel.recording = ui::UiTask{};
    panel.status.show("old");
    // go_back returns nothing, so outcome stays default and stop reads false on Back rows.
    KeyOutcome outcome;
    if (c.act == Act::Back) {
      go_back(panel);
    } else {
      outcome = panel_escape(panel, "escape");
    }
    EXPECT_EQ(panel.page, c.to) << c.name;
    EXPECT_EQ(host.count("close"), c.closed ? 1 : 0) << c.name;
    EXPECT_EQ(outcome.stop, c.stopped) << c.name;
    // moved means the action took effect without closing the window: the page changed or the
    // picker was dismissed. Each such action clears the status, drops the picker and the
    // recording, and calls cancel_recording once.
    const bool moved = !c.closed && !(c.act != Act::Back && c.recording);
    EXPECT_EQ(panel.folder_picker.has_value(), c.picker && !moved) << c.name;
    EXPECT_EQ(panel.recording.has_value(), c.recording && !moved) << c.name;
    EXPECT_EQ(static_cast<bool>(panel.status), !moved) << c.name;
    EXPECT_EQ(host.count("cancel recording"), moved ? 1 : 0) << c.name;
  }
}

TEST(PanelNavigation, OtherKeysAreNotEscape) {
  RecordingPanelHost host;
  Panel panel = make_panel(host, kCapture);
  EXPECT_EQ(panel_escape(panel, "enter"), KeyOutcome{});
  EXPECT_EQ(panel.page, kCapture);
  EXPECT_TRUE(host.calls.empty());
}

struct KeyCase {
  const char* name;
  const char* key;
  bool shift;
  bool picker;
  bool recording;
  KeyOutcome outcome;
  const char* call;  // the host call made, if any
};

TEST(PanelNavigation, TabMovesFocusOnceAndEnterNavigatesThePicker) {
  using F = KeyOutcome::Focus;
  // Tab asks for one focus step, Previous with shift, even over an open picker, but gives nothing
  // while recording. Enter only acts on an open picker, sending its typed path to navigate_folder,
  // and not while recording.
  const KeyCase cases[] = {
      {"tab", "tab", false, false, false, {true, F::Next}, nullptr},
      {"shift tab", "tab", true, false, false, {true, F::Previous}, nullptr},
      {"tab over the picker", "tab", false, true, false, {true, F::Next}, nullptr},
      {"tab while recording", "tab", false, false, true, {}, nullptr},
      {"enter with the picker", "enter", false, true, false, {}, "navigate D:\\pics"},
      {"enter without picker", "enter", false, false, false, {}, nullptr},
      {"enter while recording", "enter", false, true, true, {}, nullptr},
      {"another key", "a", false, false, false, {}, nullptr},
  };
  for (const KeyCase& c : cases) {
    RecordingPanelHost host;
    Panel panel = make_panel(host, kFiles);
    if (c.picker) panel.folder_picker = host.picker("D:\\pics");
    if (c.recording) panel.recording = ui::UiTask{};
    EXPECT_EQ(panel_key_down(panel, c.key, c.shift), c.outcome) << c.name;
    EXPECT_EQ(host.calls, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{}) << c.name;
    EXPECT_EQ(panel.page, kFiles) << c.name;
  }
}

TEST(PanelNavigation, SetPageEndsOverlaysAndSavesADrag) {
  RecordingPanelHost host;
  Panel panel = make_panel(host, kAppearance);
  panel.slider_drag = SliderDrag{10, SliderKind::Glass, 100};
  panel.settings.glass = 33;
  panel.folder_picker = host.picker();
  panel.status.show("Capture unavailable");
  set_page(panel, kCapture);
  EXPECT_EQ(panel.page, kCapture);
  EXPECT_FALSE(panel.slider_drag);
  EXPECT_FALSE(panel.folder_picker);
  EXPECT_FALSE(panel.status);
  ASSERT_EQ(host.saved.size(), 1u);
  EXPECT_EQ(host.saved[0].glass, 33);
  // Recording is cancelled, then the drag's value is saved, then the panel gets focus.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"cancel recording", "save", "focus"}));

  // A failing save while ending the drag shows its error; the page still changes.
  host.save_error = core::Error{"Access is denied. (os error 5)", {"cause"}};
  panel.slider_drag = SliderDrag{10, SliderKind::Glass, 100};
  set_page(panel, kIndex);
  EXPECT_EQ(panel.page, kIndex);
  // The status shows the error's text without its causes, and the unsaved glass value stays in
  // settings.
  EXPECT_EQ(panel.status, "Access is denied. (os error 5)");
  EXPECT_EQ(panel.settings.glass, 33);
}

TEST(PanelNavigation, TheAutomaticCheckRunsOncePerPanel) {
  struct Case {
    const char* name;
    bool open_settings;
    bool auto_updates;
    UpdateStage at_start;
    int checks_after_visits;
  };
  // Opening on the index with updates on starts a check at once. Opening on home starts it on the
  // first index visit. Later visits do not retry a failed check, so each panel counts at most one
  // "check auto".
  const Case cases[] = {
      {"opened on the index", true, true, UpdateStage::Checking, 1},
      {"opened on the index, updates off", true, false, UpdateStage::Idle, 0},
      {"opened on home", false, true, UpdateStage::Idle, 1},
      {"opened on home, updates off", false, false, UpdateStage::Idle, 0},
  };
  for (const Case& c : cases) {
    RecordingPanelHost host;
    PanelStart start;
    start.settings = core::default_settings();
    start.settings.auto_updates = c.auto_updates;
    start.open_settings = c.open_settings;
    Panel panel(std::move(start), host);
    EXPECT_EQ(panel.page.kind, c.open_settings ? Kind::SettingsIndex : Kind::Home) << c.name;
    EXPECT_EQ(panel.update_state.stage, c.at_start) << c.name;
    // The check fails; visiting the index again does not retry it.
    if (panel.update_state.stage == UpdateStage::Checking) panel.update_state = UpdateState::failed("offline");
    for (int visit = 0; visit < 3; ++visit) {
      set_page(panel, kHome);
      set_page(panel, kIndex);
      if (panel.update_state.stage == UpdateStage::Checking) panel.update_state = UpdateState::failed("offline");
    }
    EXPECT_EQ(host.count("check auto"), c.checks_after_visits) << c.name;
  }
}

TEST(PanelNavigation, StartReadsTheHostAndTakesOnlyNewerReleases) {
  struct Case {
    const char* version;
    bool shown;
  };
  // The cached release is taken only when its version is newer: 0.2.3 and 1.0.0 are, while 0.2.2,
  // older ones and an unparsable string are not.
  const Case cases[] = {{"0.2.3", true}, {"1.0.0", true}, {"0.2.2", false}, {"0.2.1", false}, {"not a version", false}};
  for (const Case& c : cases) {
    RecordingPanelHost host;
    host.cached = update::Release{1, c.version, 10, "", ""};
    host.hotkey = core::Hotkey{6, 0x34};
    host.login_value = true;
    // Settings, then open_settings false, then the flag read back as hotkey_conflict, then the
    // starting status text.
    PanelStart start{core::default_settings(), false, true, std::string("Capture unavailable")};
    Panel panel(std::move(start), host);
    EXPECT_EQ(panel.available_update.has_value(), c.shown) << c.version;
    EXPECT_EQ(panel.active_hotkey, (core::Hotkey{6, 0x34}));
    EXPECT_TRUE(panel.run_at_login);
    EXPECT_TRUE(panel.hotkey_conflict);
    EXPECT_EQ(panel.status, "Capture unavailable");
    EXPECT_EQ(panel.update_state.stage, UpdateStage::Idle);
    // Construction gives the panel focus once.
    EXPECT_EQ(host.count("focus"), 1);
  }
}

TEST(PanelNavigation, UpdateActionInstallsAKnownReleaseElseChecks) {
  RecordingPanelHost host;
  Panel panel = make_panel(host, kIndex);
  // With no release known the action starts a manual check; once a release is known the same
  // action installs it without checking again.
  update_action(panel);
  EXPECT_EQ(panel.update_state.stage, UpdateStage::Checking);
  panel.available_update = update::Release{1, "0.3.0", 10, "", ""};
  update_action(panel);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"check manual", "install"}));
}

TEST(PanelObservers, RedrawOnlyWhenTheLookCanChange) {
  struct Case {
    const char* name;
    bool windows_accent;
    core::Theme theme;
    PanelPage page;
    bool accent_redraw;
    bool appearance_redraw;
  };
  // An accent change redraws only when the system accent is used or the Appearance page is open.
  // An appearance change redraws only under the System theme. Each redraw resolves the palette
  // once.
  const Case cases[] = {
      {"own accent on home", false, core::Theme::Light, kHome, false, false},
      {"own accent on appearance", false, core::Theme::Light, kAppearance, true, false},
      {"windows accent on home", true, core::Theme::Dark, kHome, true, false},
      {"system theme", false, core::Theme::System, kIndex, false, true},
  };
  for (const Case& c : cases) {
    RecordingPanelHost host;
    Panel panel = make_panel(host, c.page);
    panel.settings.windows_accent = c.windows_accent;
    panel.settings.theme = c.theme;
    EXPECT_EQ(panel_accent_changed(panel), c.accent_redraw) << c.name;
    EXPECT_EQ(panel_appearance_changed(panel), c.appearance_redraw) << c.name;
    EXPECT_EQ(host.count("palette"), (c.accent_redraw ? 1 : 0) + (c.appearance_redraw ? 1 : 0)) << c.name;
  }
}

TEST(PanelObservers, DeactivationEndsADragOnce) {
  RecordingPanelHost host;
  Panel panel = make_panel(host, kAppearance);
  // A call with no drag, or with true as its second argument, ends nothing. The first plain call
  // ends the drag and saves it, and a repeat finds no drag to end.
  EXPECT_FALSE(panel_deactivated(panel, false));
  panel.slider_drag = SliderDrag{10, SliderKind::Motion, 100};
  EXPECT_FALSE(panel_deactivated(panel, true));
  EXPECT_TRUE(panel_deactivated(panel, false));
  EXPECT_FALSE(panel_deactivated(panel, false));
  EXPECT_FALSE(panel.slider_drag);
  EXPECT_EQ(host.count("save"), 1);
}

TEST(PanelPageKey, NumbersEveryPage) {
  EXPECT_EQ(page_key(kHome, false), 0u);
  EXPECT_EQ(page_key(kIndex, false), 1u);
  EXPECT_EQ(page_key(kCapture, false), 2u);
  EXPECT_EQ(page_key(PanelPage::of(SettingsSection::Application), false), 5u);
  // Home is 0, the index 1, and sections count up from Capture at 2; with true as the second
  // argument, Files gives 6.
  EXPECT_EQ(page_key(kFiles, true), 6u);
}

}  // namespace
}  // namespace nesk::studio::panel
