/*
 * Drives a PanelScreen with the fake measurer through clicks, keys and pointer events, then checks
 * the Panel model, its palette and the recording host's calls after each step. Pages are opened
 * either by set_page followed by settle or by clicking rows, and element ids from the frame's tree
 * locate the controls. The helpers read selection, fill colours and page opacity straight from the
 * ElementTree. They therefore depend on its node order: a subtree occupies the indices up to
 * subtree_end, and the page sits under the root's first child.
 */
#include <gtest/gtest.h>

#include "fake_text_measurer.h"
#include "panel_screen.h"
#include "render.h"
#include "studio/design/windows_accent/windows_accent.h"
#include "studio/panel/setting_change.h"
#include "studio/panel/settings_view/section_content.h"

// The panel's elements driven through the window's dispatcher: pages, keys, switches, choices
// and a slider drag reach the model once each.
namespace nesk::studio::panel {
namespace {

// Windows virtual-key codes for Tab, Escape and Left Arrow, passed to key_down.
constexpr std::uint32_t kTab = 0x09, kEscape = 0x1B, kLeft = 0x25;

core::Settings english() {
  core::Settings s = core::default_settings();
  s.language = core::Language::En;
  s.theme = core::Theme::Light;
  s.auto_updates = false;
  return s;
}

TEST(PanelView, TabMovesTheFocusOneStopEachWay) {
  ui::testing::FakeTextMeasurer measurer;
  PanelScreen screen(english(), measurer);
  screen.settle();
  screen.key(kTab);
  // With the settings index open, the first Tab stop is the Back button, then Dismiss, then the
  // first section row; Shift+Tab steps one back.
  EXPECT_EQ(screen.focused(), "back");
  screen.key(kTab);
  EXPECT_EQ(screen.focused(), "dismiss");
  screen.key(kTab);
  EXPECT_EQ(screen.focused(), "section-0");
  screen.key(kTab, true);
  EXPECT_EQ(screen.focused(), "dismiss");
}

TEST(PanelView, RowsOpenSectionsAndEscapeComesBack) {
  ui::testing::FakeTextMeasurer measurer;
  PanelScreen screen(english(), measurer);
  screen.settle();
  EXPECT_TRUE(screen.has("settings-index"));
  EXPECT_TRUE(screen.has("update-action"));
  // Row n opens the section whose enum value is n, so the rows and SettingsSection must stay in
  // the same order.
  for (std::uint64_t n = 0; n < 4; ++n) {
    screen.click("section-" + std::to_string(n));
    EXPECT_EQ(screen.panel->page, PanelPage::of(static_cast<SettingsSection>(n)));
    EXPECT_TRUE(screen.has("settings-content-" + std::to_string(n)));
    screen.key(kEscape);
    EXPECT_EQ(screen.panel->page, PanelPage::settings_index());
  }
  // Escape from the index leads to the home page, where start-capture shows.
  screen.key(kEscape);
  EXPECT_TRUE(screen.has("start-capture"));
  screen.click("preferences");
  EXPECT_EQ(screen.panel->page, PanelPage::settings_index());
  // Back returns home, and Escape there asks the host to close, recorded once.
  screen.click("back");
  screen.key(kEscape);
  EXPECT_EQ(screen.host.count("close"), 1);
}

TEST(PanelView, ControlsSendTheirChanges) {
  ui::testing::FakeTextMeasurer measurer;
  PanelScreen screen(english(), measurer);
  set_page(*screen.panel, PanelPage::of(SettingsSection::Capture));
  screen.settle();
  screen.click("capture-cursor");
  EXPECT_TRUE(screen.panel->settings.cursor);
  screen.click("copy-policy-2");
  EXPECT_EQ(screen.panel->settings.copy, core::CopyPolicy::Manual);
  screen.click("choose-shortcut");
  // The recorder and the fallback key produce the record call and the shortcut 6,52 call; 6,52 is
  // mods 6 with key 0x34 written in decimal.
  screen.click("fallback-key");
  set_page(*screen.panel, PanelPage::of(SettingsSection::Appearance));
  screen.settle();
  screen.click("theme-2");
  EXPECT_TRUE(screen.panel->palette.dark);
  // accent-3 is the fourth swatch, F1A984.
  screen.click("accent-3");
  EXPECT_EQ(screen.panel->settings.accent, 0xF1A984u);
  set_page(*screen.panel, PanelPage::of(SettingsSection::Application));
  screen.settle();
  screen.click("run-at-login");
  EXPECT_TRUE(screen.panel->run_at_login);
  set_page(*screen.panel, PanelPage::of(SettingsSection::Files));
  screen.settle();
  screen.click("choose-folder");
  EXPECT_TRUE(screen.has("back"));  // the picker's page
  screen.key(kEscape);
  // Escape closes the picker and stays on Files instead of going back to the index.
  EXPECT_EQ(screen.panel->page, PanelPage::of(SettingsSection::Files));
  EXPECT_FALSE(screen.panel->folder_picker);
  // Four saves: cursor, copy policy, theme and accent. Run at login, the shortcut and the picker
  // go to their own host calls instead.
  EXPECT_EQ(screen.host.count("save"), 4);
  EXPECT_EQ(screen.host.count("record"), 1);
  EXPECT_EQ(screen.host.count("shortcut 6,52"), 1);
  EXPECT_EQ(screen.host.count("login on"), 1);
  EXPECT_EQ(screen.host.count("open picker"), 1);
}

TEST(PanelView, ASliderDragPreviewsAndSavesOnce) {
  ui::testing::FakeTextMeasurer measurer;
  PanelScreen screen(english(), measurer);
  set_page(*screen.panel, PanelPage::of(SettingsSection::Appearance));
  screen.settle();
  // glass-1 is the track. The value spans its width less 8 units at each end, so x + 8 maps to 0
  // and the midpoint of width - 16 maps to 50.
  const ui::Rect track = screen.bounds("glass-1");
  const float y = track.y + track.height / 2;
  screen.window->pointer(ui::testing::move(track.x + 8, y));
  screen.window->pointer(ui::testing::down(track.x + 8, y));
  screen.settle();
  // Pressing already sets the value and the palette preview, without saving.
  EXPECT_EQ(screen.panel->settings.glass, 0);
  EXPECT_EQ(screen.panel->palette.glass, 0);
  ui::PointerEvent drag = ui::testing::move(track.x + 8 + (track.width - 16) * 0.5f, y);
  drag.left_held = true;
  screen.window->pointer(drag);
  screen.settle();
  EXPECT_EQ(screen.panel->settings.glass, 50);
  EXPECT_FLOAT_EQ(screen.panel->palette.glass, 0.5f);
  // Moves with the button held update both values but still save nothing.
  EXPECT_EQ(screen.host.count("save"), 0);
  // Releasing 400 units right of the track start clamps the value to 100, ends the drag and saves
  // once.
  screen.window->pointer(ui::testing::up(track.x + 400, y));
  screen.settle();
  EXPECT_EQ(screen.panel->settings.glass, 100);
  EXPECT_FALSE(screen.panel->slider_drag);
  EXPECT_EQ(screen.host.count("save"), 1);
  // The focused track steps by five with the arrow keys.
  screen.key(kLeft);
  // The press left the track focused, so Left acts on it: 100 - 5 = 95, saved again.
  EXPECT_EQ(screen.panel->settings.glass, 95);
  EXPECT_EQ(screen.host.count("save"), 2);
}

TEST(PanelView, TheConflictNoticeNamesTheTrayIcon) {
  ui::testing::FakeTextMeasurer measurer;
  PanelScreen screen(english(), measurer);
  Panel& panel = *screen.panel;
  panel.hotkey_conflict = true;
  // With no active hotkey the notice points to the tray icon. Once one is set, the notice names
  // it, here mods 6 with 0x34 as Ctrl+Shift+4, in the panel's language.
  EXPECT_EQ(conflict_notice(panel), "Shortcut in use. Capture is available via tray icon");
  panel.settings.language = core::Language::Ru;
  EXPECT_EQ(conflict_notice(panel), "Сочетание занято. Захват доступен через значок в трее");
  panel.active_hotkey = core::Hotkey{6, 0x34};
  EXPECT_EQ(conflict_notice(panel), "Сочетание занято. Захват доступен через Ctrl+Shift+4");
}

TEST(PanelView, TheHintShowsForPlainPrintScreenOrAConflict) {
  struct Case {
    bool conflict;
    core::Hotkey hotkey;
    bool notice, hint;
  };
  // Print Screen with mods 0 and no conflict shows the hint without the notice. With mods 2
  // neither shows, and a conflict shows both; retry-print and fallback-key always appear together.
  const Case cases[] = {
      {false, {0, 0x2C}, false, true},
      {false, {2, 0x2C}, false, false},
      {true, {2, 0x2C}, true, true},
  };
  for (const Case& c : cases) {
    ui::testing::FakeTextMeasurer measurer;
    PanelScreen screen(english(), measurer);
    screen.panel->hotkey_conflict = c.conflict;
    screen.panel->settings.hotkey = c.hotkey;
    set_page(*screen.panel, PanelPage::of(SettingsSection::Capture));
    screen.settle();
    EXPECT_EQ(screen.has("hotkey-conflict"), c.notice);
    EXPECT_EQ(screen.has("retry-print"), c.hint);
    EXPECT_EQ(screen.has("fallback-key"), c.hint);
  }
}

TEST(PanelView, WindowsKeyboardOnlyOpensTheSystemPage) {
  ui::testing::FakeTextMeasurer measurer;
  PanelScreen screen(english(), measurer);
  set_page(*screen.panel, PanelPage::of(SettingsSection::Capture));
  screen.settle();
  const core::Settings before = screen.panel->settings;
  // Calls made during setup are cleared, so the single expected call is the whole record.
  screen.host.calls.clear();
  screen.click("windows-snip");
  EXPECT_EQ(screen.host.calls, std::vector<std::string>{"keyboard settings"});
  // Settings, status and page stay as they were; the button only asks the host to open the system
  // page.
  EXPECT_EQ(screen.panel->settings, before);
  EXPECT_FALSE(screen.panel->status);
  EXPECT_EQ(screen.panel->page, PanelPage::of(SettingsSection::Capture));
}

// Gives nullopt when no element has the id; otherwise gives that element's accessibility selection
// state.
std::optional<bool> selected(const PanelScreen& screen, const std::string& id) {
  const ui::ElementTree& tree = screen.window->frame()->tree;
  const int node = tree.find(id);
  return node < 0 ? std::nullopt : tree.node(node).data->accessibility.selected;
}

// Whether an element inside the one with this id (not that element itself) is filled with the colour.
bool filled_inside(const PanelScreen& screen, const std::string& id, std::uint32_t colour) {
  const ui::ElementTree& tree = screen.window->frame()->tree;
  const int node = tree.find(id);
  // Nodes node+1 up to subtree_end are the element's descendants. A missing id (node < 0) ends the
  // loop at once and gives false.
  for (int n = node + 1; node >= 0 && n < tree.node(node).subtree_end; ++n) {
    if (tree.node(n).data->style.background == ui::rgb(colour)) return true;
  }
  return false;
}

TEST(PanelView, TheWindowsColourTakesOverTheAccentUntilASwatchIsChosen) {
  constexpr std::uint32_t kWindows = 0x2E8B57;
  ui::testing::FakeTextMeasurer measurer;
  core::Settings settings = english();
  settings.accent = 0xF1A984;
  PanelScreen screen(settings, measurer);
  // Set after construction; the host's palette_of reads these same globals when it resolves a
  // palette.
  screen.globals.set(design::WindowsAccentColour(kWindows));
  set_page(*screen.panel, PanelPage::of(SettingsSection::Appearance));
  screen.settle();
  EXPECT_EQ(selected(screen, "accent-3"), true);
  EXPECT_EQ(selected(screen, "use-windows-accent"), false);
  EXPECT_TRUE(filled_inside(screen, "use-windows-accent", kWindows)) << "the dot shows the Windows colour";

  screen.click("use-windows-accent");
  EXPECT_TRUE(screen.panel->settings.windows_accent);
  EXPECT_EQ(screen.panel->settings.accent, 0xF1A984u) << "the own colour is kept for later";
  ASSERT_EQ(screen.host.saved.size(), 1u);
  EXPECT_TRUE(screen.host.saved.back().windows_accent);
  // The palette switches to the Windows colour while settings.accent keeps F1A984, and none of the
  // six swatches stays selected.
  EXPECT_EQ(screen.panel->palette.accent, ui::rgb(kWindows));
  EXPECT_EQ(selected(screen, "use-windows-accent"), true);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(selected(screen, "accent-" + std::to_string(i)), false) << i;

  // Choosing a swatch clears windows_accent and saves a second time; accent-1 is 78BFAD.
  screen.click("accent-1");
  EXPECT_FALSE(screen.panel->settings.windows_accent);
  EXPECT_EQ(screen.panel->palette.accent, ui::rgb(0x78BFAD));
  EXPECT_EQ(selected(screen, "accent-1"), true);
  EXPECT_EQ(selected(screen, "use-windows-accent"), false);
  EXPECT_EQ(screen.host.saved.size(), 2u);
}

// The opacity of the page on view: the page holder's one child.
float page_opacity(const PanelScreen& screen) {
  const ui::ElementTree& tree = screen.window->frame()->tree;
  // Assumes the root's first child holds the page and the page is that holder's first child.
  const int holder = tree.node(0).children.front();
  return tree.node(tree.node(holder).children.front()).data->style.opacity;
}

TEST(PanelView, ANewPageFadesInOnceAndNotWithoutMotion) {
  struct Case {
    std::uint8_t motion;
    bool fades;
  };
  // Motion 75 fades the new page in, while motion 0 shows it at full opacity at once.
  for (const Case c : {Case{75, true}, Case{0, false}}) {
    ui::testing::FakeTextMeasurer measurer;
    core::Settings settings = english();
    settings.motion = c.motion;
    PanelScreen screen(settings, measurer);
    screen.settle();
    set_page(*screen.panel, PanelPage::of(SettingsSection::Capture));
    // One frame without advancing the clock catches the fade at its start, below half opacity.
    screen.window->request_frame();
    screen.window->render();
    EXPECT_EQ(page_opacity(screen) < 0.5f, c.fades) << int(c.motion);
    screen.settle();
    EXPECT_FLOAT_EQ(page_opacity(screen), 1);
    // The same page drawn again after a change does not fade again.
    change_setting(*screen.panel, setting_change(ChangeKind::ToggleCursor));
    screen.window->request_frame();
    screen.window->render();
    EXPECT_FLOAT_EQ(page_opacity(screen), 1);
  }
}

}  // namespace
}  // namespace nesk::studio::panel
