/*
 * Checks the panel's accessibility tree against fixed text lines. Each case builds a fresh
 * PanelScreen in one language, opens a settings section and compares access_lines of an AccessTree
 * rebuilt from the window's last frame. Hit tests map points taken from element bounds to fragment
 * lines. The pattern test drives activate, set_value and focus_node on fragment nodes, then reads
 * the panel's settings, palette and host call counts. Every check follows settle(), because the
 * tree is only as current as the last render.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "access_lines.h"
#include "fake_text_measurer.h"
#include "panel_screen.h"
#include "ui/access/access_tree.h"

// The panel as assistive technology reads it: every settings page's controls with their kinds,
// names, automation ids and states in both languages, what lies under a point, and the
// patterns' calls, which reach the same handlers as clicks.
namespace nesk::studio::panel {
namespace {

// Fixes the settings the expected lines depend on. The Light theme makes theme-1 the chosen radio
// button, glass 40 gives the first slider its value, and auto_updates off shows as an unchecked
// box on the Application page.
core::Settings settings_in(core::Language language) {
  core::Settings s = core::default_settings();
  s.language = language;
  s.theme = core::Theme::Light;
  s.auto_updates = false;
  s.glass = 40;
  return s;
}

struct AccessScreen : PanelScreen {
  explicit AccessScreen(core::Language language, ui::TextMeasurer& measurer) : PanelScreen(settings_in(language), measurer) {}
  // Built afresh on each call from the current frame, interaction state and size, so a tree taken
  // before a render does not see later changes; callers settle first.
  ui::AccessTree tree() const { return ui::AccessTree(*window->frame(), window->interaction(), window->size()); }
  void open(SettingsSection section) {
    set_page(*panel, PanelPage::of(section));
    settle();
  }
  // The frame node of the fragment with this automation id.
  int node(const std::string& automation_id) const {
    const ui::AccessTree t = tree();
    for (int f = 0; f < t.size(); ++f) {
      if (t.automation_id(f) == automation_id) return t.fragment(f).node;
    }
    // A missing id records a non-fatal failure and returns 0, so the test carries on to its
    // remaining checks.
    ADD_FAILURE() << "no fragment " << automation_id;
    return 0;
  }
  // Only the first fragment with the id is consulted; an id with no fragment gives false for every
  // pattern.
  bool has(const std::string& automation_id, ui::Pattern pattern) const {
    const ui::AccessTree t = tree();
    for (int f = 0; f < t.size(); ++f) {
      if (t.automation_id(f) == automation_id) return t.has(f, pattern);
    }
    return false;
  }
};

TEST(PanelAccess, EachSettingsPageReadsAsItsControlsInOrder) {
  struct Case {
    SettingsSection section;
    core::Language language;
    std::vector<std::string> controls;
  };
  // Each line is the kind, the quoted name and the #automation id, then the state: off or on for
  // checkboxes, chosen for the selected radio button, value of range for sliders, and offscreen
  // for controls the tree reports as out of view. The Russian Appearance case marks the blur and
  // shading sliders offscreen too, where the English one does not.
  const std::vector<Case> cases = {
      {SettingsSection::Capture, core::Language::En, {
           "Button \"Back\" #back",
           "Button \"Dismiss\" #dismiss",
           "Button \"Print Screen\" #choose-shortcut",
           "CheckBox \"Include the cursor\" #capture-cursor off",
           "RadioButton \"On Done\" #copy-policy-0 chosen",
           "RadioButton \"Immediately\" #copy-policy-1",
           "RadioButton \"Manual\" #copy-policy-2",
       }},
      {SettingsSection::Capture, core::Language::Ru, {
           "Button \"Назад\" #back",
           "Button \"Свернуть\" #dismiss",
           "Button \"Print Screen\" #choose-shortcut",
           "CheckBox \"Включать курсор в снимок\" #capture-cursor off",
           "RadioButton \"По «Готово»\" #copy-policy-0 chosen",
           "RadioButton \"Сразу\" #copy-policy-1",
           "RadioButton \"Вручную\" #copy-policy-2",
       }},
      {SettingsSection::Files, core::Language::En, {
           "Button \"Back\" #back",
           "Button \"Dismiss\" #dismiss",
           "Button \"Choose\" #choose-folder",
           "CheckBox \"Save on Done\" #autosave off",
           "RadioButton \"PNG\" #format-0 chosen",
           "RadioButton \"JPEG\" #format-1",
       }},
      {SettingsSection::Appearance, core::Language::En, {
           "Button \"Back\" #back",
           "Button \"Dismiss\" #dismiss",
           "RadioButton \"System\" #theme-0",
           "RadioButton \"Light\" #theme-1 chosen",
           "RadioButton \"Dark\" #theme-2",
           "RadioButton \"Windows color\" #accent-windows",
           "RadioButton \"#69B9F5\" #accent-69b9f5 chosen",
           "RadioButton \"#78BFAD\" #accent-78bfad",
           "RadioButton \"#A599E3\" #accent-a599e3",
           "RadioButton \"#F1A984\" #accent-f1a984",
           "RadioButton \"#CA8CAC\" #accent-ca8cac",
           "RadioButton \"#A0AAB5\" #accent-a0aab5",
           "Slider \"Optical glass\" #glass 40 of 0..100",
           "Slider \"Glass blur\" #glass-blur 25 of 0..100",
           "Slider \"Glass shading\" #glass-shade 0 of 0..100",
           "Slider \"Spring motion\" #motion 75 of 0..100 offscreen",
       }},
      {SettingsSection::Appearance, core::Language::Ru, {
           "Button \"Назад\" #back",
           "Button \"Свернуть\" #dismiss",
           "RadioButton \"Система\" #theme-0",
           "RadioButton \"Светлая\" #theme-1 chosen",
           "RadioButton \"Тёмная\" #theme-2",
           "RadioButton \"Цвет Windows\" #accent-windows",
           "RadioButton \"#69B9F5\" #accent-69b9f5 chosen",
           "RadioButton \"#78BFAD\" #accent-78bfad",
           "RadioButton \"#A599E3\" #accent-a599e3",
           "RadioButton \"#F1A984\" #accent-f1a984",
           "RadioButton \"#CA8CAC\" #accent-ca8cac",
           "RadioButton \"#A0AAB5\" #accent-a0aab5",
           "Slider \"Оптическое стекло\" #glass 40 of 0..100",
           "Slider \"Размытие стекла\" #glass-blur 25 of 0..100 offscreen",
           "Slider \"Затемнение стекла\" #glass-shade 0 of 0..100 offscreen",
           "Slider \"Сила анимаций\" #motion 75 of 0..100 offscreen",
       }},
      {SettingsSection::Application, core::Language::En, {
           "Button \"Back\" #back",
           "Button \"Dismiss\" #dismiss",
           "RadioButton \"System\" #language-0",
           "RadioButton \"Русский\" #language-1",
           "RadioButton \"English\" #language-2 chosen",
           "CheckBox \"Launch at sign-in\" #run-at-login off",
           "CheckBox \"Check for updates automatically\" #auto-updates off",
       }},
  };
  for (const Case& c : cases) {
    // The section times ten plus the language labels a failing case, e.g. section 2 in language 1
    // traces as 21.
    SCOPED_TRACE(static_cast<int>(c.section) * 10 + static_cast<int>(c.language));
    // Each case gets its own measurer and screen, so no focus, hover or settings carry over
    // between cases.
    ui::testing::FakeTextMeasurer measurer;
    AccessScreen screen(c.language, measurer);
    screen.open(c.section);
    EXPECT_EQ(ui::testing::access_lines(screen.tree()), c.controls);
  }
}

TEST(PanelAccess, APointFindsTheControlOrTheTextUnderIt) {
  ui::testing::FakeTextMeasurer measurer;
  AccessScreen screen(core::Language::En, measurer);
  screen.open(SettingsSection::Appearance);
  const ui::AccessTree t = screen.tree();
  // t.at returns a negative index for a point outside the window, which is reported as outside.
  const auto at = [&](ui::Point p) {
    const int f = t.at(p);
    return f < 0 ? std::string("outside") : ui::testing::access_line(t, f);
  };
  // glass-1 is the slider's track element, and its centre resolves to the #glass Slider fragment,
  // so element ids and automation ids differ.
  const ui::Rect glass = screen.bounds("glass-1");
  EXPECT_EQ(at({glass.x + glass.width / 2, glass.y + glass.height / 2}), "Slider \"Optical glass\" #glass 40 of 0..100");
  const ui::Rect swatch = screen.bounds("accent-2");
  // A point two units below the top edge of the third swatch still lands on that swatch's
  // fragment.
  EXPECT_EQ(at({swatch.x + swatch.width / 2, swatch.y + 2}), "RadioButton \"#A599E3\" #accent-a599e3");
  const ui::Rect dark = screen.bounds("theme-2");
  // The centre of the theme-2 choice falls on its label, which reads as a Text fragment with no
  // automation id rather than as the RadioButton.
  EXPECT_EQ(at({dark.x + dark.width / 2, dark.y + dark.height / 2}), "Text \"Dark\" #");
  // A point in the panel's corner with no control under it gives the window root.
  EXPECT_EQ(at({2, 2}), "Window \"\" #panel");
  // One unit past the panel's width is outside the tree.
  EXPECT_EQ(at({PanelScreen::kSize.width + 1, 2}), "outside");
}

TEST(PanelAccess, PatternsReachTheHandlersClicksReach) {
  ui::testing::FakeTextMeasurer measurer;
  AccessScreen screen(core::Language::En, measurer);
  screen.open(SettingsSection::Capture);
  // Toggle on the switch: the cursor setting, saved.
  ASSERT_TRUE(screen.has("capture-cursor", ui::Pattern::Toggle));
  // activate runs the same handler as a click, and settle lets the change reach the settings and
  // the next frame.
  screen.window->activate(screen.node("capture-cursor"));
  screen.settle();
  EXPECT_TRUE(screen.panel->settings.cursor);
  // Index 3 is the checkbox's place in the Capture list, after Back, Dismiss and the shortcut
  // button.
  EXPECT_EQ(ui::testing::access_lines(screen.tree())[3], "CheckBox \"Include the cursor\" #capture-cursor on");
  // Select on a choice.
  ASSERT_TRUE(screen.has("copy-policy-2", ui::Pattern::SelectionItem));
  // A choice offers selection only, so activate on it selects rather than invokes.
  ASSERT_FALSE(screen.has("copy-policy-2", ui::Pattern::Invoke));
  screen.window->activate(screen.node("copy-policy-2"));
  screen.settle();
  EXPECT_EQ(screen.panel->settings.copy, core::CopyPolicy::Manual);
  // Two saves so far: one for the cursor toggle and one for the copy policy.
  EXPECT_EQ(screen.host.count("save"), 2);

  screen.open(SettingsSection::Appearance);
  // RangeValue's SetValue is the slider's set-value request: saved at once, rounded.
  ASSERT_TRUE(screen.has("glass", ui::Pattern::RangeValue));
  // 63.4 rounds to 63, and the palette carries the same value as a fraction, 63 / 100 = 0.63.
  screen.window->set_value(screen.node("glass"), 63.4f);
  screen.settle();
  EXPECT_EQ(screen.panel->settings.glass, 63);
  EXPECT_FLOAT_EQ(screen.panel->palette.glass, 0.63f);
  EXPECT_EQ(screen.host.count("save"), 3);
  // Select on a swatch and on the Windows colour.
  screen.window->activate(screen.node("accent-f1a984"));
  screen.settle();
  EXPECT_EQ(screen.panel->settings.accent, 0xF1A984u);
  EXPECT_FALSE(screen.panel->settings.windows_accent);
  screen.window->activate(screen.node("accent-windows"));
  screen.settle();
  EXPECT_TRUE(screen.panel->settings.windows_accent);
  // SetFocus moves the keyboard focus as Tab does, shown; Invoke on Back goes back.
  screen.window->focus_node(screen.node("motion"));
  screen.settle();
  // Focus is reported by element id, motion-1, while the node was found by automation id motion.
  EXPECT_EQ(screen.focused(), "motion-1");
  EXPECT_TRUE(screen.window->interaction().keyboard_input);
  ASSERT_TRUE(screen.has("back", ui::Pattern::Invoke));
  // Back on a settings section returns to the settings index.
  screen.window->activate(screen.node("back"));
  screen.settle();
  EXPECT_EQ(screen.panel->page, PanelPage::settings_index());
}

}  // namespace
}  // namespace nesk::studio::panel
