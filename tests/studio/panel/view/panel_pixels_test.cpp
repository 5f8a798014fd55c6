#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <tuple>

#include "offscreen.h"
#include "panel_screen.h"
#include "render.h"
#include "text_fit.h"

// Every page of the panel as a user sees it, in English and Russian, light and dark, written to
// panel_<page>[_ru]_<theme>.png beside the test, with checks of the colours that matter and of
// every text showing whole.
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

Pixel at(const core::Bitmap& bitmap, float x, float y) {
  return pixel_at(bitmap, static_cast<int>(std::floor(x * kScale)), static_cast<int>(std::floor(y * kScale)));
}

struct Scene {
  const char* name;
  std::function<void(Panel&)> set_up;
};

const Scene kScenes[] = {
    {"home", [](Panel& p) { set_page(p, PanelPage::home()); }},
    {"home_full",
     [](Panel& p) {
       set_page(p, PanelPage::home());
       p.available_update = update::Release{1, "0.3.0", 10, "", ""};
       p.hotkey_conflict = true;
       p.recent = {L"C:\\shots\\tavrin.nesk_2026-05-14_10-31-07.123.png",
                   L"C:\\shots\\Скриншот итогового отчёта о квартальных результатах для совета директоров.png",
                   L"C:\\shots\\tavrin.nesk_2026-05-14_10-30-59.004-2.jpg"};
     }},
    {"index", [](Panel&) {}},
    {"index_update",
     [](Panel& p) {
       p.available_update = update::Release{1, "0.3.0", 10, "", ""};
       p.update_state = UpdateState::failed(
           std::string(tr(p, "Не удалось проверить обновления: узел недоступен", "Update check failed: host unreachable")));
       p.status.show(std::string(tr(p, "Отказано в доступе. (os error 5)", "Access is denied. (os error 5)")));
     }},
    {"capture",
     [](Panel& p) {
       set_page(p, PanelPage::of(SettingsSection::Capture));
       p.hotkey_conflict = true;
       p.settings.copy = core::CopyPolicy::Immediate;
       // The longest status the page can show: a refused shortcut.
       p.status.show(std::string(tr(p, "Выберите сочетание с Ctrl, Alt или Shift. F12 зарезервирована Windows.",
                                    "Choose a shortcut with Ctrl, Alt or Shift. Windows reserves F12.")));
     }},
    {"recording",
     [](Panel& p) {
       set_page(p, PanelPage::of(SettingsSection::Capture));
       p.recording = ui::UiTask{};
     }},
    {"files",
     [](Panel& p) {
       set_page(p, PanelPage::of(SettingsSection::Files));
       p.settings.folder = L"C:\\Users\\someone with a long name\\Pictures\\Screenshots\\tavrin.nesk\\2026";
       p.settings.format = core::ImageFormat::Jpeg;
       p.settings.autosave = true;
     }},
    {"picker",
     [](Panel& p) {
       set_page(p, PanelPage::of(SettingsSection::Files));
       p.host.open_folder_picker(p);
       FolderPicker& picker = *p.folder_picker;
       picker.path = L"C:\\Users\\someone\\Pictures";
       picker.path_field->set_value("C:\\Users\\someone\\Pictures");
       picker.entries = {L"C:\\Users\\someone\\Pictures\\Снимки экрана",
                         L"C:\\Users\\someone\\Pictures\\Screenshots",
                         L"C:\\Users\\someone\\Pictures\\Материалы для квартального отчёта совету директоров 2026"};
       picker.loading = true;
     }},
    {"appearance", [](Panel& p) { set_page(p, PanelPage::of(SettingsSection::Appearance)); }},
    {"application", [](Panel& p) { set_page(p, PanelPage::of(SettingsSection::Application)); }},
};

// Where the design cuts a long text with "…": the save folder, and the names of recent
// screenshots and of subfolders.
bool ellipsis_intended(const std::string& owner) {
  return owner == "save-folder" || owner.starts_with("recent-") || owner.starts_with("directory-");
}

class PanelPages : public ::testing::TestWithParam<std::tuple<bool, core::Language>> {};

TEST_P(PanelPages, EveryPageInItsColoursWithEveryTextWhole) {
  const auto [dark, language] = GetParam();
  ui::testing::Offscreen& offscreen = ui::testing::Offscreen::shared();
  ASSERT_TRUE(offscreen.ok());
  for (const Scene& scene : kScenes) {
    core::Settings settings = core::default_settings();
    settings.theme = dark ? core::Theme::Dark : core::Theme::Light;
    settings.language = language;
    settings.auto_updates = false;
    PanelScreen screen(settings, offscreen.text());
    scene.set_up(*screen.panel);
    const ui::DisplayList list = screen.settle();
    const core::Bitmap bitmap = offscreen.render(list, PanelScreen::kSize, kScale);
    ASSERT_FALSE(bitmap.pixels.empty()) << scene.name;
    ui::testing::save_png(bitmap, std::string("panel_") + scene.name + (language == core::Language::Ru ? "_ru" : "") +
                                      (dark ? "_dark.png" : "_light.png"));

    // Every page but home starts with the same header, one button high, whatever its title.
    if (screen.has("back")) {
      EXPECT_NEAR(screen.bounds("back").y, 16, 0.5f) << scene.name;
    }
    const ui::testing::TextFit fit =
        ui::testing::check_text_fit(screen.window->frame()->tree, offscreen.text(), PanelScreen::kSize);
    EXPECT_TRUE(fit.faults.empty()) << scene.name << "\n" << ui::testing::describe(fit);
    for (const ui::testing::TextLeaf& cut : fit.cut_with_ellipsis) {
      EXPECT_TRUE(ellipsis_intended(cut.owner)) << scene.name << ": \"" << cut.text << "\" in " << cut.owner;
    }

    const design::Palette& palette = screen.panel->palette;
    EXPECT_EQ(palette.dark, dark);
    EXPECT_TRUE(ui::testing::close_to(at(bitmap, 3, 3), solid(palette.background), 2))
        << scene.name << " " << ui::testing::describe(at(bitmap, 3, 3));
    if (screen.panel->status) {
      const ui::Rect status = screen.bounds("status");
      EXPECT_NEAR(status.bottom(), PanelScreen::kSize.height, 0.5f) << scene.name;
      EXPECT_TRUE(ui::testing::close_to(at(bitmap, status.x + 3, status.y + 3),
                                        over(palette.accent_soft, palette.background), 3))
          << ui::testing::describe(at(bitmap, status.x + 3, status.y + 3));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ThemesAndLanguages, PanelPages,
                         ::testing::Combine(::testing::Values(false, true),
                                            ::testing::Values(core::Language::En, core::Language::Ru)));

}  // namespace
}  // namespace nesk::studio::panel
