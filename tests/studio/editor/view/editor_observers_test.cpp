/*
 * Tests observe_editor_surroundings. It returns an EditorObservers that listens to the globals'
 * Windows accent colour and to the window's appearance and activation, and hands each reaction to
 * the act callback as a change on the editor. The fixture applies that change to the editor and
 * counts a render only when it reports true. The observers stay attached while the returned object
 * lives.
 */
#include "studio/editor/view/editor_observers.h"

#include <gtest/gtest.h>

#include "../command_fixture.h"
#include "studio/design/fake_windows_look.h"
#include "studio/design/windows_accent/windows_accent.h"

namespace nesk::studio::editor {
namespace {

struct EditorObserversTest : CommandFixture {
  // Observers of `e` on a test's globals and window; counts the re-renders they ask for.
  EditorObservers observe(Editor& e) {
    // The 7 passed here is the view id that later shows up in the palette's view_id.
    return observe_editor_surroundings(
        globals, window,
        [this, &e](const std::function<bool(Editor&)>& change) {
          // A change that returns false is applied to the editor but asks for no render.
          if (change(e)) ++renders;
        },
        7, look);
  }
  ui::Globals globals;
  ui::WindowLifecycle window;
  design::FakeWindowsLook look;
  int renders = 0;
};

TEST_F(EditorObserversTest, AccentAndAppearanceRebuildThePaletteOnlyWhenTheSettingsFollowThem) {
  struct Case {
    bool windows_accent;
    core::Theme theme;
    bool accent_rebuilds;
    bool appearance_rebuilds;
  };
  // Each case holds the settings and whether an accent change and an appearance change should
  // rebuild the palette. Only windows_accent makes the accent matter, and only the System theme
  // makes the appearance matter.
  for (const Case c : {Case{true, core::Theme::System, true, true}, Case{false, core::Theme::System, false, true},
                       Case{true, core::Theme::Light, true, false}, Case{false, core::Theme::Dark, false, false}}) {
    SCOPED_TRACE(::testing::Message() << "windows_accent " << c.windows_accent << ", theme " << int(c.theme));
    core::Settings settings = english();
    settings.windows_accent = c.windows_accent;
    settings.theme = c.theme;
    // The look, the accent and the appearance are reset every case, so each palette is first
    // resolved from a light look with no accent.
    look.dark_mode = false;
    globals.set(design::WindowsAccentColour(std::nullopt));
    window.set_appearance(ui::Appearance::Light);
    Editor e = make(settings);
    e.palette = design::resolve_palette(settings, globals, 7, look);
    renders = 0;
    const EditorObservers observers = observe(e);

    const design::Palette before = e.palette;
    globals.set(design::WindowsAccentColour(0x2080D0));
    EXPECT_EQ(renders, c.accent_rebuilds ? 1 : 0);
    EXPECT_EQ(e.palette, c.accent_rebuilds ? design::resolve_palette(settings, globals, 7, look) : before);
    if (c.accent_rebuilds) {
      EXPECT_NE(e.palette.accent, before.accent);
    }

    const design::Palette light = e.palette;
    look.dark_mode = true;
    window.set_appearance(ui::Appearance::Dark);
    // The render count accumulates, so it equals the accent rebuild plus the appearance rebuild.
    EXPECT_EQ(renders, (c.accent_rebuilds ? 1 : 0) + (c.appearance_rebuilds ? 1 : 0));
    // The palette turns dark when it follows the system's appearance, or when the theme is Dark
    // anyway.
    EXPECT_EQ(e.palette.dark, c.appearance_rebuilds || c.theme == core::Theme::Dark);
    if (!c.appearance_rebuilds) {
      EXPECT_EQ(e.palette, light);
    }
    EXPECT_EQ(e.palette.view_id, 7u);
  }
}

TEST_F(EditorObserversTest, LosingActivationCancelsTheGestureAndGainingItDoesNothing) {
  Editor e = editing();
  const EditorObservers observers = observe(e);
  // The Draw gesture holds the document state from before the rectangle is pushed.
  e.gesture = gesture::Draw{core::current_state(*e.document)};
  e.document->annotations.push_back(core::new_annotation(core::Tool::Rectangle, 5, 5, 4, core::Rgb{1, 2, 3}));
  window.set_active(true);
  EXPECT_TRUE(std::holds_alternative<gesture::Draw>(e.gesture));
  // Losing activation drops the gesture back to Idle and restores that state, which removes the
  // rectangle without asking for a render.
  window.set_active(false);
  EXPECT_TRUE(std::holds_alternative<gesture::Idle>(e.gesture));
  EXPECT_TRUE(e.document->annotations.empty());
  EXPECT_EQ(renders, 0);
}

TEST_F(EditorObserversTest, DroppedObserversHearNothing) {
  core::Settings settings = english();
  settings.windows_accent = true;
  Editor e = make(settings);
  { const EditorObservers observers = observe(e); }
  const design::Palette before = e.palette;
  globals.set(design::WindowsAccentColour(0x2080D0));
  window.set_appearance(ui::Appearance::Dark);
  EXPECT_EQ(e.palette, before);
  EXPECT_EQ(renders, 0);
}

}  // namespace
}  // namespace nesk::studio::editor
