/*
 * Draws the home page offscreen at the panel's size and a 1.25 scale, in light and dark themes,
 * with recent files that have real thumbnails. Those thumbnails are decoded on a four-thread pool
 * and handed back through a fake UI thread. HomeWindow holds the page's inputs and builds a fresh
 * HomeState from them on every render. It also settles pending thumbnails, finds nodes by id or
 * text, and clicks them. The tests check layout order, localized texts, which handler each control
 * reaches, and sampled pixels for the thumbnail and the glass capsules, writing one PNG per theme.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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
#include "studio/design/silk/material_stretch.h"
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

// Logical points are multiplied by this and truncated to get device pixels; logical 30 becomes 37.
constexpr float kScale = 1.25f;
constexpr ui::Size kPanel{365, 436};
// solid() splits this into the bytes 0x2E, 0x8B and 0x57, which the thumbnail sample is later
// compared with.
constexpr std::uint32_t kSolid = 0x2E8B57;

struct Clicks {
  std::vector<std::string> seen;
  // Positional, so the lambdas must follow HomeHandlers' order. Both header buttons end up in the
  // first one, and a recent click records only the file name.
  HomeHandlers handlers() {
    return {[this] { seen.push_back("settings"); }, [this] { seen.push_back("fix-key"); },
            [this] { seen.push_back("dismiss"); },  [this] { seen.push_back("capture"); },
            [this](const std::filesystem::path& p) { seen.push_back("recent " + p.filename().string()); },
            [this] { seen.push_back("folder"); },   [this] { seen.push_back("quit"); }};
  }
};

core::Bitmap solid(std::uint32_t w, std::uint32_t h, std::uint32_t rgb) {
  // Every byte starts at 255, so each pixel's fourth byte stays opaque. 640×400 gives 1,024,000
  // bytes.
  core::Bitmap b{w, h, std::vector<std::uint8_t>(std::size_t{w} * h * 4, 255)};
  for (std::size_t i = 0; i < b.pixels.size(); i += 4) {
    b.pixels[i] = static_cast<std::uint8_t>(rgb >> 16);
    b.pixels[i + 1] = static_cast<std::uint8_t>(rgb >> 8);
    // The first three bytes get R, G and B in that order, matching the order pixel_at reads them
    // back.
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
  // Declared before `thumbnails`, along with `ui_thread` and `decoded`, because its initializer
  // uses them and members are built in declaration order.
  ui::BackgroundPool pool{4};
  int decoded = 0;
  // Each decoded thumbnail bumps `decoded`, which settle() waits on.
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

  // Resolved on every call, so look flags set before open() change both the frame and the initial
  // text colour.
  design::Palette palette() { return design::resolve_palette(settings, globals, 7, look); }

  ui::WindowCore& open() {
    EXPECT_TRUE(ui::testing::Offscreen::shared().ok());
    window = std::make_unique<ui::WindowCore>(
        [this](ui::RenderContext& cx) {
          const design::Palette p = palette();
          // Rebuilt on every render from the public fields, so changes to `recent` or `settings`
          // show on the next frame.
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
    // Runs queued UI tasks one at a time and stops when enough decodes have come back or nothing
    // is left to run. The frame is then forced so the arrived thumbnails are drawn.
    while (decoded < expected && ui_thread.run_next() > 0) {
    }
    window->request_frame();
    window->render();
  }

  ui::Rect bounds(const std::string& id) const {
    const int n = window->frame()->tree.find(id);
    // A missing id fails the check and returns an empty rectangle, so the test goes on instead of
    // crashing.
    EXPECT_GE(n, 0) << id;
    return n < 0 ? ui::Rect{} : window->frame()->tree.node(n).bounds;
  }
  bool has(const std::string& id) const { return window->frame()->tree.find(id) >= 0; }
  // The card's material as the card draws it (stretched to the card's device pixels), under a
  // logical point of the window.
  Pixel material_at(ui::Point p) const {
    const ui::Rect card = bounds("start-capture");
    const design::StretchedMaterial material =
        design::stretched_material(static_cast<std::uint32_t>(std::lround(card.width * kScale)),
                                   static_cast<std::uint32_t>(std::lround(card.height * kScale)));
    // Both coordinates are made relative to the card in device pixels. A point at x 30 on a card
    // at x 20 gives 37 − 25 = 12.
    return pixel_at(*material.pixels, static_cast<int>(p.x * kScale) - static_cast<int>(std::lround(card.x * kScale)),
                    static_cast<int>(p.y * kScale) - static_cast<int>(std::lround(card.y * kScale)));
  }
  // The first text node showing `text`, or -1.
  int text_node(const std::string& text) const {
    const ui::ElementTree& tree = window->frame()->tree;
    for (int n = 0; n < tree.size(); ++n) {
      // Tree order, so the first match wins when a text appears more than once.
      if (tree.node(n).is_text() && *tree.node(n).data->text == text) return n;
    }
    return -1;
  }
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
    // Aims at the centre, so the pointer hits the control itself and not a neighbour that touches
    // its edge.
    const float x = b.x + b.width / 2, y = b.y + b.height / 2;
    window->pointer(ui::testing::move(x, y));
    window->pointer(ui::testing::down(x, y));
    window->pointer(ui::testing::up(x, y));
    // Rendered again so the frame reflects whatever the handler changed.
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
  // A wide picture, a solid one, a long name that has to wrap, and a tall portrait.
  const std::filesystem::path files[] = {folder / L"Screenshot 2026-12-14 09-41-07.png", folder / L"solid.png",
                                         folder / L"A very long file name that cannot fit on one line of the panel.jpg",
                                         folder / L"portrait.png"};
  ASSERT_TRUE(core::write_image_file(files[0], true, testing::smooth_picture(1920, 1080), png));
  ASSERT_TRUE(core::write_image_file(files[1], true, solid(640, 400, kSolid), png));
  // The same settings object serves every write; only the third file is JPEG, and the format is
  // set back for the fourth.
  png.format = core::ImageFormat::Jpeg;
  ASSERT_TRUE(core::write_image_file(files[2], true, testing::smooth_picture(1280, 720), png));
  png.format = core::ImageFormat::Png;
  ASSERT_TRUE(core::write_image_file(files[3], true, testing::noisy_picture(300, 900), png));

  HomeWindow home(dark);
  home.recent.assign(std::begin(files), std::end(files));
  // Never written, so its row has to be drawn without a picture.
  home.recent.push_back(folder / L"deleted.png");
  home.update_available = true;
  home.active_hotkey = core::Hotkey{6, 0x34};
  home.open();
  // Five entries, including the deleted one, are asked for.
  home.settle(5);
  EXPECT_EQ(home.thumbnails->in_flight(), 0u);
  const ui::DisplayList list = home.window->render();
  const core::Bitmap bitmap = offscreen.render(list, kPanel, kScale);
  ASSERT_FALSE(bitmap.pixels.empty());
  ui::testing::save_png(bitmap, dark ? "home_page_dark.png" : "home_page_light.png");

  // The solid picture's thumbnail, in the middle of its box.
  const ui::Rect row = home.bounds("recent-1");
  // Five logical points into the row plus half the thumbnail width gives the box's centre, which
  // is then scaled to device pixels.
  const int tx = static_cast<int>((row.x + 5 + THUMBNAIL_WIDTH / 2) * kScale);
  const int ty = static_cast<int>((row.y + row.height / 2) * kScale);
  EXPECT_TRUE(ui::testing::close_to(pixel_at(bitmap, tx, ty), Pixel{0x2E, 0x8B, 0x57, 255}, 3))
      << ui::testing::describe(pixel_at(bitmap, tx, ty));
  // The footer stays inside the window although the list is longer than its room.
  EXPECT_LE(home.bounds("quit").bottom(), kPanel.height);
  // recent-4 is the fifth row, the deleted file, and it reaches below the list's bottom, so the
  // list is shorter than its content.
  EXPECT_GT(home.bounds("recent-4").bottom(), home.bounds("recent-list").bottom());
  // The shortcut the resident registered, not the configured one.
  EXPECT_TRUE(home.shows("Ctrl+Shift+4"));
  EXPECT_FALSE(home.shows("Print Screen"));
  // The shortcut's capsule on the card is dark glass in both themes, under white text: darker
  // than the material it lies on.
  for (const ui::Node& node : home.window->frame()->tree.nodes()) {
    if (!node.is_text() || *node.data->text != "Ctrl+Shift+4") continue;
    // Four logical points left of the text, still inside the capsule but clear of its letters.
    const ui::Point inside{node.bounds.x - 4, node.bounds.y + node.bounds.height / 2};
    const Pixel capsule = pixel_at(bitmap, static_cast<int>(inside.x * kScale), static_cast<int>(inside.y * kScale));
    const Pixel material = home.material_at(inside);
    // The capsule's channel sum must be more than 120 below the material's.
    EXPECT_LT(capsule.r + capsule.g + capsule.b, material.r + material.g + material.b - 3 * 40)
        << ui::testing::describe(capsule) << " over " << ui::testing::describe(material);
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
  // Left to right: update, preferences, dismiss.
  EXPECT_LT(update.right(), preferences.x);
  EXPECT_LT(preferences.right(), dismiss.x);
  const ui::Rect fix = home.bounds("fix-key");
  // The fix-key button sits between the capture card and the recent list.
  EXPECT_GT(fix.y, home.bounds("start-capture").bottom());
  EXPECT_LT(fix.bottom(), home.bounds("recent-list").y);
  EXPECT_TRUE(home.shows("Set an available shortcut"));
  EXPECT_TRUE(home.shows("Print Screen")) << "no resident: the configured shortcut";

  // Neither an update nor a conflict, so both controls are left out.
  HomeWindow plain(false);
  plain.open();
  EXPECT_FALSE(plain.has("available-update"));
  EXPECT_FALSE(plain.has("fix-key"));
}

TEST(HomePage, EmptyListAndRussianTexts) {
  HomeWindow home(false);
  home.settings.language = core::Language::Ru;
  home.open();
  // With no recent files there are no rows, but the list container is still there to show its
  // empty text.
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
  // The update and preferences buttons both reach the settings handler, which is why "settings"
  // appears twice.
  EXPECT_EQ(home.clicks.seen, (std::vector<std::string>{"settings", "settings", "fix-key", "capture", "recent second.png",
                                                        "folder", "quit", "dismiss"}));
}

// The capture card's capsules blur the card's material while glass is on and allowed, and are
// the opaque fill when the system turns transparency off or high contrast on.
TEST(HomePage, CardCapsulesAreGlassOverTheMaterial) {
  struct Case {
    const char* name;
    bool dark, transparent, contrast;
  };
  const Case cases[] = {{"light", false, true, false},
                        {"dark", true, true, false},
                        {"transparency off", false, false, false},
                        {"high contrast", true, true, true}};
  const Pixel opaque{0x25, 0x31, 0x3E, 255};
  // Logical to device with truncation, the same mapping material_at uses.
  const auto at = [](const core::Bitmap& b, ui::Point p) {
    return pixel_at(b, static_cast<int>(p.x * kScale), static_cast<int>(p.y * kScale));
  };
  for (const Case& c : cases) {
    HomeWindow home(c.dark);
    home.look.transparent = c.transparent;
    home.look.contrast = c.contrast;
    home.open();
    const core::Bitmap bitmap = ui::testing::Offscreen::shared().render(home.window->render(), kPanel, kScale);
    ASSERT_FALSE(bitmap.pixels.empty()) << c.name;
    const ui::ElementTree& tree = home.window->frame()->tree;
    const int label = home.text_node("Print Screen");
    const int title = home.text_node("Take a screenshot");
    ASSERT_GE(label, 0);
    ASSERT_GE(title, 0);
    // The pill is the label's parent. The badge is the last child of the row that holds the title,
    // two levels up from the title text.
    const ui::Rect pill = tree.node(tree.node(label).parent).bounds;
    const int title_row = tree.node(tree.node(title).parent).parent;
    const ui::Rect badge = tree.node(tree.node(title_row).children.back()).bounds;
    // Inside the pill, clear of its label, at its left and right; the badge inside its ring.
    const ui::Point left{pill.x + 3, pill.y + pill.height / 2}, right{pill.right() - 3, pill.y + pill.height / 2};
    const ui::Point ring{badge.x + 4, badge.y + badge.height / 2};
    // With transparency off or high contrast on, all three points must be the opaque fill, within
    // 2.
    if (!c.transparent || c.contrast) {
      for (const ui::Point p : {left, right, ring}) {
        EXPECT_TRUE(ui::testing::close_to(at(bitmap, p), opaque, 2)) << c.name << " " << ui::testing::describe(at(bitmap, p));
      }
      continue;
    }
    for (const ui::Point p : {left, right, ring}) {
      const Pixel glass = at(bitmap, p);
      // With glass on, each point must differ from the opaque fill by more than 60 in summed
      // channels.
      EXPECT_GT(std::abs(glass.r - opaque.r) + std::abs(glass.g - opaque.g) + std::abs(glass.b - opaque.b), 60)
          << c.name << " " << ui::testing::describe(glass);
    }
    // The glass follows the material drawn under it: the default glass's tint over it, give or
    // take what the blur evens out, on both sides of a pill whose material changes across it.
    const Pixel material_left = home.material_at(left), material_right = home.material_at(right);
    // The material must change across the pill, so a uniform fill could not pass the two-sided
    // check below.
    ASSERT_GT(std::abs(material_left.r - material_right.r) + std::abs(material_left.b - material_right.b), 100) << c.name;
    for (const ui::Point p : {left, right}) {
      const Pixel m = home.material_at(p);
      // The tint laid over the material sampled at that very point, which is what the glass is
      // expected to show there, within 8.
      const Pixel expected = ui::testing::over(ui::rgb(0x23282E).opacity(0.4375f),
                                               ui::rgb(static_cast<std::uint32_t>(m.r << 16 | m.g << 8 | m.b)));
      EXPECT_TRUE(ui::testing::close_to(at(bitmap, p), expected, 8))
          << c.name << " " << ui::testing::describe(at(bitmap, p)) << " expected " << ui::testing::describe(expected);
    }
  }
}

}  // namespace
}  // namespace nesk::studio::panel
