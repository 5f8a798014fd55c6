/*
 * Renders each scene through the shared offscreen renderer at 1.25 scale, once per theme through
 * the bool parameter. It saves a PNG per scene and theme and checks pixel colours against the
 * panel's resolved palette. Each scene starts from default settings in English with the chosen
 * theme. Its set_up then edits the Panel before settle draws the display list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "offscreen.h"
#include "panel_screen.h"
#include "render.h"

// Every page of the panel as a user sees it, light and dark, written to
// panel_<page>_<theme>.png beside the test, with checks of the colours that matter.
namespace nesk::studio::panel {
namespace {

using ui::testing::Pixel;
using ui::testing::over;
using ui::testing::pixel_at;

constexpr float kScale = 1.25f;

Pixel solid(ui::Hsla colour) {
  const ui::Rgba c = ui::to_rgba(colour);
  const auto b = [](float v) { return static_cast<std::uint8_t>(std::lround(v * 255)); };
  return {b(c.r), b(c.g), b(c.b), 255};
}

// Takes panel coordinates and scales them to bitmap pixels, flooring: (3, 3) becomes floor(3.75) =
// 3 on each axis.
Pixel at(const core::Bitmap& bitmap, float x, float y) {
  return pixel_at(bitmap, static_cast<int>(std::floor(x * kScale)), static_cast<int>(std::floor(y * kScale)));
}

struct Scene {
  const char* name;
  std::function<void(Panel&)> set_up;
};

// index needs no set_up because PanelScreen opens the settings index by default. index_update adds
// an update, a failed check and a status line, so the status checks below run for it.
const Scene kScenes[] = {
    {"home", [](Panel& p) { set_page(p, PanelPage::home()); }},
    {"index", [](Panel&) {}},
    {"index_update",
     [](Panel& p) {
       p.available_update = update::Release{1, "0.3.0", 10, "", ""};
       p.update_state = UpdateState::failed("Update check failed: host unreachable");
       p.status.show("Access is denied. (os error 5)");
     }},
    {"capture",
     [](Panel& p) {
       set_page(p, PanelPage::of(SettingsSection::Capture));
       p.hotkey_conflict = true;
       p.settings.copy = core::CopyPolicy::Immediate;
     }},
    {"files",
     [](Panel& p) {
       set_page(p, PanelPage::of(SettingsSection::Files));
       p.settings.folder = L"C:\\Users\\someone with a long name\\Pictures\\Screenshots\\tavrin.nesk\\2026";
       p.settings.format = core::ImageFormat::Jpeg;
       p.settings.autosave = true;
     }},
    {"appearance", [](Panel& p) { set_page(p, PanelPage::of(SettingsSection::Appearance)); }},
    {"application", [](Panel& p) { set_page(p, PanelPage::of(SettingsSection::Application)); }},
};

class PanelPages : public ::testing::TestWithParam<bool> {};

TEST_P(PanelPages, EveryPageInItsColours) {
  const bool dark = GetParam();
  ui::testing::Offscreen& offscreen = ui::testing::Offscreen::shared();
  ASSERT_TRUE(offscreen.ok());
  for (const Scene& scene : kScenes) {
    core::Settings settings = core::default_settings();
    settings.theme = dark ? core::Theme::Dark : core::Theme::Light;
    settings.language = core::Language::En;
    settings.auto_updates = false;
    PanelScreen screen(settings, offscreen.text());
    scene.set_up(*screen.panel);
    const ui::DisplayList list = screen.settle();
    const core::Bitmap bitmap = offscreen.render(list, PanelScreen::kSize, kScale);
    ASSERT_FALSE(bitmap.pixels.empty()) << scene.name;
    ui::testing::save_png(bitmap, std::string("panel_") + scene.name + (dark ? "_dark.png" : "_light.png"));

    const design::Palette& palette = screen.panel->palette;
    EXPECT_EQ(palette.dark, dark);
    // A point three units in from the corner must show the plain background within 2 per channel,
    // in every scene.
    EXPECT_TRUE(ui::testing::close_to(at(bitmap, 3, 3), solid(palette.background), 2))
        << scene.name << " " << ui::testing::describe(at(bitmap, 3, 3));
    // Only scenes with a status line check it. The line must sit on the panel's bottom edge within
    // half a unit and be filled with accent_soft blended over the background, within 3.
    if (screen.panel->status) {
      const ui::Rect status = screen.bounds("status");
      EXPECT_NEAR(status.bottom(), PanelScreen::kSize.height, 0.5f) << scene.name;
      EXPECT_TRUE(ui::testing::close_to(at(bitmap, status.x + 3, status.y + 3),
                                        over(palette.accent_soft, palette.background), 3))
          << ui::testing::describe(at(bitmap, status.x + 3, status.y + 3));
    }
  }
}

// false gives the light run and true the dark run.
INSTANTIATE_TEST_SUITE_P(Themes, PanelPages, ::testing::Values(false, true));

}  // namespace
}  // namespace nesk::studio::panel
