/*
 * Tests how resolve_palette turns settings and the Windows look into colours, factors and flags.
 * It also tests how surface_palette swaps text colours on shaded light glass. Every case starts
 * from the default settings, changed by a callback, and is resolved against a FakeWindowsLook and
 * a set of UI globals.
 */
#include "studio/design/palette.h"

#include <gtest/gtest.h>

#include <functional>

#include "fake_windows_look.h"
#include "studio/design/windows_accent/windows_accent.h"

namespace nesk::studio::design {
namespace {

using ui::rgb;

// An empty std::function is skipped, so `settings_with({})` yields the defaults with only the
// folder set.
core::Settings settings_with(const std::function<void(core::Settings&)>& change) {
  core::Settings s = core::default_settings();
  s.folder = L"C:\\shots";
  if (change) change(s);
  return s;
}

TEST(Palette, FixedColoursFollowTheTheme) {
  ui::Globals globals;
  FakeWindowsLook look;
  // The 7 is the view id, which the palette passes through unchanged to `view_id`.
  const Palette light = resolve_palette(settings_with([](auto& s) { s.theme = core::Theme::Light; }), globals, 7, look);
  EXPECT_FALSE(light.dark);
  EXPECT_EQ(light.text, rgb(0x1C2026));
  EXPECT_EQ(light.text_muted, rgb(0x666C75));
  EXPECT_EQ(light.background, rgb(0xFAFAF9));
  EXPECT_EQ(light.surface, rgb(0xFFFFFF));
  EXPECT_EQ(light.border, rgb(0xDADCE0));
  EXPECT_EQ(light.control, rgb(0xE8EAED));
  EXPECT_EQ(light.accent, rgb(0x69B9F5));
  EXPECT_FLOAT_EQ(light.accent_soft.a, 0.27f);
  EXPECT_EQ(light.view_id, 7u);

  look.dark_mode = true;  // System follows Windows
  // The default theme follows Windows, so setting the fake's dark_mode flag is what makes this
  // palette dark.
  const Palette dark = resolve_palette(settings_with({}), globals, 7, look);
  EXPECT_TRUE(dark.dark);
  EXPECT_EQ(dark.text, rgb(0xF3F4F6));
  EXPECT_EQ(dark.text_muted, rgb(0xAEB4BD));
  EXPECT_EQ(dark.background, rgb(0x191B1E));
  EXPECT_EQ(dark.surface, rgb(0x23262A));
  EXPECT_EQ(dark.border, rgb(0x3B4046));
  EXPECT_EQ(dark.control, rgb(0x33373D));
  EXPECT_FLOAT_EQ(dark.accent_soft.a, 0.26f);
  // A light theme setting stays light whatever Windows says.
  EXPECT_FALSE(resolve_palette(settings_with([](auto& s) { s.theme = core::Theme::Light; }), globals, 7, look).dark);
}

TEST(Palette, FactorsAndFlagsFromSettingsAndWindows) {
  const struct {
    const char* name;
    bool contrast, animation, transparent;
    std::uint8_t glass, shade, motion;
    float want_glass, want_blur, want_shade, want_motion;
    bool want_transparency, want_animations;
  } cases[] = {
      {"defaults", false, true, true, 75, 0, 75, 0.75f, 0.25f, 0.0f, 0.75f, true, true},
      {"high contrast: no glass, blur kept", true, true, true, 75, 0, 75, 0.0f, 0.25f, 0.0f, 0.75f, false, true},
      {"transparency off in Windows", false, true, false, 60, 30, 40, 0.0f, 0.25f, 0.3f, 0.4f, false, true},
      {"animations off in Windows", false, false, true, 75, 0, 75, 0.75f, 0.25f, 0.0f, 0.0f, true, false},
      {"motion 0 in the settings", false, true, true, 75, 100, 0, 0.75f, 0.25f, 1.0f, 0.0f, true, true},
  };
  for (const auto& c : cases) {
    FakeWindowsLook look;
    look.contrast = c.contrast;
    look.animation = c.animation;
    look.transparent = c.transparent;
    const core::Settings s = settings_with([&](core::Settings& x) {
      x.glass = c.glass;
      // Blur stays at 25 in every case, so each row expects 0.25.
      x.glass_blur = 25;
      x.glass_shade = c.shade;
      x.motion = c.motion;
    });
    const Palette p = resolve_palette(s, ui::Globals{}, 1, look);
    EXPECT_FLOAT_EQ(p.glass, c.want_glass) << c.name;
    EXPECT_FLOAT_EQ(p.glass_blur, c.want_blur) << c.name;
    EXPECT_FLOAT_EQ(p.glass_shade, c.want_shade) << c.name;
    EXPECT_FLOAT_EQ(p.motion, c.want_motion) << c.name;
    EXPECT_EQ(p.transparency, c.want_transparency) << c.name;
    EXPECT_EQ(p.animations, c.want_animations) << c.name;
  }
}

TEST(Palette, AccentFromTheSettingOrFromWindows) {
  FakeWindowsLook look;
  const struct {
    const char* name;
    bool windows_accent;
    bool global_installed;
    std::optional<std::uint32_t> windows_colour;
    std::uint32_t want;
  } cases[] = {
      {"setting", false, true, 0x0078D4, 0x112233},
      {"windows colour", true, true, 0x0078D4, 0x0078D4},
      {"windows reports none", true, true, std::nullopt, 0x112233},
      {"no global at all counts as none", true, false, std::nullopt, 0x112233},
  };
  for (const auto& c : cases) {
    ui::Globals globals;
    // Without this call the globals hold no WindowsAccentColour at all, which resolves the same as
    // an empty one.
    if (c.global_installed) globals.set(WindowsAccentColour{c.windows_colour});
    const core::Settings s = settings_with([&](core::Settings& x) {
      x.accent = 0x112233;
      x.windows_accent = c.windows_accent;
    });
    EXPECT_EQ(resolve_palette(s, globals, 1, look).accent, rgb(c.want)) << c.name;
  }
}

TEST(SurfacePalette, LightTextOnlyOnHeavilyShadedLightGlass) {
  FakeWindowsLook look;
  const struct {
    bool dark;
    std::uint8_t shade;
    bool light_text;
  } cases[] = {{false, 62, true}, {false, 61, false}, {false, 100, true}, {true, 100, false}, {true, 62, false}};
  for (const auto& c : cases) {
    const core::Settings s = settings_with([&](core::Settings& x) {
      x.theme = c.dark ? core::Theme::Dark : core::Theme::Light;
      x.glass_shade = c.shade;
    });
    const Palette p = resolve_palette(s, ui::Globals{}, 1, look);
    const Palette on_glass = surface_palette(p);
    if (c.light_text) {
      EXPECT_EQ(on_glass.text, rgb(0xF6F7F9)) << c.shade;
      EXPECT_EQ(on_glass.text_muted, rgb(0xDCE0E6)) << c.shade;
      EXPECT_EQ(on_glass.border, rgb(0xFFFFFF).opacity(0.18f)) << c.shade;
      // Only the text and border change; the surface colour itself carries over.
      EXPECT_EQ(on_glass.surface, p.surface);
    } else {
      // Below the threshold, and on a dark theme, the palette comes back unchanged.
      EXPECT_EQ(on_glass, p) << c.shade << (c.dark ? " dark" : " light");
    }
  }
}

}  // namespace
}  // namespace nesk::studio::design
