#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/export/image_file.h"
#include "fake_clock.h"
#include "fake_ui_thread.h"
#include "fake_windows_look.h"
#include "offscreen.h"
#include "support/pictures.h"
#include "render.h"
#include "studio/design/silk/embedded_images.h"
#include "studio/panel/home/home_view.h"
#include "studio/panel/home/thumbnail_jobs.h"
#include "support/temp_folder.h"
#include "ui/view/background_pool.h"
#include "ui/view/window_core.h"

// The home page drawn offscreen in the panel's size with real thumbnails, light and dark, and
// its controls found and clicked. Written to home_page_light.png and home_page_dark.png.
namespace nesk::studio::panel {
namespace {

using ui::testing::Pixel;
using ui::testing::pixel_at;

constexpr float kScale = 1.25f;
constexpr ui::Size kPanel{365, 436};
constexpr std::uint32_t kSolid = 0x2E8B57;

struct Clicks {
  std::vector<std::string> seen;
  HomeHandlers handlers() {
    return {[this] { seen.push_back("settings"); }, [this] { seen.push_back("fix-key"); },
            [this] { seen.push_back("dismiss"); },  [this] { seen.push_back("capture"); },
            [this](const std::filesystem::path& p) { seen.push_back("recent " + p.filename().string()); },
            [this] { seen.push_back("folder"); },   [this] { seen.push_back("quit"); }};
  }
};

core::Bitmap solid(std::uint32_t w, std::uint32_t h, std::uint32_t rgb) {
  core::Bitmap b{w, h, std::vector<std::uint8_t>(std::size_t{w} * h * 4, 255)};
  for (std::size_t i = 0; i < b.pixels.size(); i += 4) {
    b.pixels[i] = static_cast<std::uint8_t>(rgb >> 16);
    b.pixels[i + 1] = static_cast<std::uint8_t>(rgb >> 8);
    b.pixels[i + 2] = static_cast<std::uint8_t>(rgb);
  }
  return b;
}

// A page in a window of the panel's size, with its own thumbnails on a real pool.
struct HomeWindow {
  core::Settings settings = core::default_settings();
  std::vector<std::filesystem::path> recent;
  bool update_available = false;
  std::optional<core::Hotkey> active_hotkey;
  bool hotkey_conflict = false;
  Clicks clicks;

  ui::FakeUiThread ui_thread;
  ui::BackgroundPool pool{4};
  int decoded = 0;
  std::shared_ptr<Thumbnails> thumbnails = Thumbnails::create(thumbnails_on_pool(pool, ui_thread.executor), [this] { ++decoded; });
  design::FakeWindowsLook look;
  ui::Globals globals;
  ui::FakeClock clock;
  std::shared_ptr<const ui::PixelImage> logo = design::brand_image();
  std::unique_ptr<ui::WindowCore> window;

  explicit HomeWindow(bool dark) {
    settings.language = core::Language::En;
    settings.theme = dark ? core::Theme::Dark : core::Theme::Light;
  }

  design::Palette palette() { return design::resolve_palette(settings, globals, 7, look); }

  ui::WindowCore& open() {
    EXPECT_TRUE(ui::testing::Offscreen::shared().ok());
    window = std::make_unique<ui::WindowCore>(
        [this](ui::RenderContext& cx) {
          const design::Palette p = palette();
          const HomeState state{settings, recent, update_available, active_hotkey, hotkey_conflict, logo};
          return ui::div()
              .size_full()
              .bg(p.background)
              .text_colour(p.text)
              .font_family("Manrope")
              .child(render_home(cx, p, state, *thumbnails, clicks.handlers()));
        },
        ui::testing::Offscreen::shared().text(), ui::ResolvedText{ui::Font{"Manrope", 14, 400}, palette().text, ui::TextWrap::Wrap},
        globals);
    window->use_clock(clock);
    window->resize(kPanel, kScale);
    window->render();
    return *window;
  }

  // Renders until every thumbnail asked for has come back.
  void settle(int expected) {
    while (decoded < expected && ui_thread.run_next() > 0) {
    }
    window->request_frame();
    window->render();
  }

  ui::Rect bounds(const std::string& id) const {
    const int n = window->frame()->tree.find(id);
    EXPECT_GE(n, 0) << id;
    return n < 0 ? ui::Rect{} : window->frame()->tree.node(n).bounds;
  }
  bool has(const std::string& id) const { return window->frame()->tree.find(id) >= 0; }
  std::vector<std::string> texts() const {
    std::vector<std::string> all;
    for (const ui::Node& node : window->frame()->tree.nodes()) {
      if (node.is_text()) all.push_back(*node.data->text);
    }
    return all;
  }
  bool shows(const std::string& text) const {
    const std::vector<std::string> all = texts();
    return std::find(all.begin(), all.end(), text) != all.end();
  }
  void click(const std::string& id) {
    const ui::Rect b = bounds(id);
    const float x = b.x + b.width / 2, y = b.y + b.height / 2;
    window->pointer(ui::testing::move(x, y));
    window->pointer(ui::testing::down(x, y));
    window->pointer(ui::testing::up(x, y));
    window->render();
  }
};

class HomePage : public ::testing::TestWithParam<bool> {};

TEST_P(HomePage, WithThumbnails) {
  const bool dark = GetParam();
  ui::testing::Offscreen& offscreen = ui::testing::Offscreen::shared();
  ASSERT_TRUE(offscreen.ok());
  testing::TempFolder folder;
  core::Settings png = core::default_settings();
  const std::filesystem::path files[] = {folder / L"Screenshot 2026-12-14 09-41-07.png", folder / L"solid.png",
                                         folder / L"A very long file name that cannot fit on one line of the panel.jpg",
                                         folder / L"portrait.png"};
  ASSERT_TRUE(core::write_image_file(files[0], true, testing::smooth_picture(1920, 1080), png));
  ASSERT_TRUE(core::write_image_file(files[1], true, solid(640, 400, kSolid), png));
  png.format = core::ImageFormat::Jpeg;
  ASSERT_TRUE(core::write_image_file(files[2], true, testing::smooth_picture(1280, 720), png));
  png.format = core::ImageFormat::Png;
  ASSERT_TRUE(core::write_image_file(files[3], true, testing::noisy_picture(300, 900), png));

  HomeWindow home(dark);
  home.recent.assign(std::begin(files), std::end(files));
  home.recent.push_back(folder / L"deleted.png");
  home.update_available = true;
  home.active_hotkey = core::Hotkey{6, 0x34};
  home.open();
  home.settle(5);
  EXPECT_EQ(home.thumbnails->in_flight(), 0u);
  const ui::DisplayList list = home.window->render();
  const core::Bitmap bitmap = offscreen.render(list, kPanel, kScale);
  ASSERT_FALSE(bitmap.pixels.empty());
  ui::testing::save_png(bitmap, dark ? "home_page_dark.png" : "home_page_light.png");

  // The solid picture's thumbnail, in the middle of its box.
  const ui::Rect row = home.bounds("recent-1");
  const int tx = static_cast<int>((row.x + 5 + THUMBNAIL_WIDTH / 2) * kScale);
  const int ty = static_cast<int>((row.y + row.height / 2) * kScale);
  EXPECT_TRUE(ui::testing::close_to(pixel_at(bitmap, tx, ty), Pixel{0x2E, 0x8B, 0x57, 255}, 3))
      << ui::testing::describe(pixel_at(bitmap, tx, ty));
  // The footer stays inside the window although the list is longer than its room.
  EXPECT_LE(home.bounds("quit").bottom(), kPanel.height);
  EXPECT_GT(home.bounds("recent-4").bottom(), home.bounds("recent-list").bottom());
  // The shortcut the resident registered, not the configured one.
  EXPECT_TRUE(home.shows("Ctrl+Shift+4"));
  EXPECT_FALSE(home.shows("Print Screen"));
  // The shortcut's capsule on the card is dark in both themes, under white text.
  for (const ui::Node& node : home.window->frame()->tree.nodes()) {
    if (!node.is_text() || *node.data->text != "Ctrl+Shift+4") continue;
    const Pixel capsule = pixel_at(bitmap, static_cast<int>((node.bounds.x - 4) * kScale),
                                   static_cast<int>((node.bounds.y + node.bounds.height / 2) * kScale));
    EXPECT_LT(capsule.r + capsule.g + capsule.b, 3 * 80) << ui::testing::describe(capsule);
  }
}

INSTANTIATE_TEST_SUITE_P(Themes, HomePage, ::testing::Values(false, true));

TEST(HomePage, HeaderAndConflictButtonsInTheirPlaces) {
  HomeWindow home(false);
  home.update_available = true;
  home.hotkey_conflict = true;
  home.open();
  const ui::Rect update = home.bounds("available-update"), preferences = home.bounds("preferences"),
                 dismiss = home.bounds("dismiss");
  EXPECT_LT(update.right(), preferences.x);
  EXPECT_LT(preferences.right(), dismiss.x);
  const ui::Rect fix = home.bounds("fix-key");
  EXPECT_GT(fix.y, home.bounds("start-capture").bottom());
  EXPECT_LT(fix.bottom(), home.bounds("recent-list").y);
  EXPECT_TRUE(home.shows("Set an available shortcut"));
  EXPECT_TRUE(home.shows("Print Screen")) << "no resident: the configured shortcut";

  HomeWindow plain(false);
  plain.open();
  EXPECT_FALSE(plain.has("available-update"));
  EXPECT_FALSE(plain.has("fix-key"));
}

TEST(HomePage, EmptyListAndRussianTexts) {
  HomeWindow home(false);
  home.settings.language = core::Language::Ru;
  home.open();
  EXPECT_FALSE(home.has("recent-0"));
  EXPECT_TRUE(home.has("recent-list"));
  for (const char* text : {"Сделать снимок", "Недавние снимки", "Пока нет сохранённых снимков", "Открыть папку",
                           "tavrin.nesk", "Print Screen"}) {
    EXPECT_TRUE(home.shows(text)) << text;
  }
}

TEST(HomePage, ClicksReachTheirHandlers) {
  HomeWindow home(false);
  home.recent = {L"C:\\s\\first.png", L"C:\\s\\second.png"};
  home.update_available = true;
  home.hotkey_conflict = true;
  home.open();
  for (const char* id : {"available-update", "preferences", "fix-key", "start-capture", "recent-1", "open-folder", "quit",
                         "dismiss"}) {
    home.click(id);
  }
  EXPECT_EQ(home.clicks.seen, (std::vector<std::string>{"settings", "settings", "fix-key", "capture", "recent second.png",
                                                        "folder", "quit", "dismiss"}));
}

}  // namespace
}  // namespace nesk::studio::panel
