#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "../command_fixture.h"
#include "editor_window.h"
#include "fake_clock.h"
#include "offscreen.h"
#include "studio/design/fake_windows_look.h"

// The toolbar and the tool-options popover as the capture window lays them out and draws them:
// where the popover sits under the toolbar on any monitor, and, drawn offscreen at scale 1 and
// 1.25, the toolbar and the open popover exactly where the layout put them.
namespace nesk::studio::editor {
namespace {

struct EditorBars : CommandFixture {
  // An editor over a picture of the desktop `size` with these monitors, the cursor on `cursor`,
  // editing with the tool options open, in the light look without motion.
  Editor editing_with_options(core::IntRect size, std::vector<core::IntRect> monitors, core::Point cursor, float scale) {
    core::Bitmap picture = testing::noisy_picture(size.width, size.height);
    for (std::size_t i = 3; i < picture.pixels.size(); i += 4) picture.pixels[i] = 255;
    const auto image = std::make_shared<const core::Bitmap>(std::move(picture));
    DesktopCapture d;
    for (const core::IntRect& m : monitors) d.monitors.push_back({m, nullptr});
    d.size = {size.width, size.height};
    d.image = image;
    d.cursor = cursor;
    Editor e(std::move(d), english(), L"C:\\data", design::Palette{}, scale, core::CaptureMode::Region, host, ui::Instant{});
    load_capture(e, image, {40, 200, 300, 200});
    e.options_open = true;
    e.palette = design::resolve_palette(e.settings, ui::Globals{}, 1, design::FakeWindowsLook{});
    // Still: the toolbar takes its width and the popover its place in the first frame.
    e.palette.motion = 0;
    return e;
  }
};

TEST_F(EditorBars, ThePopoverSitsUnderTheToolbarAndKeeps330FromTheDesktopsRightEdge) {
  struct Case {
    const char* what;
    core::IntRect desktop;
    std::vector<core::IntRect> monitors;
    core::Point cursor;
    float scale;
    // Expected, logical pixels: the toolbar's left, top and height, the popover's left.
    float toolbar_left, toolbar_top, toolbar_height, popover_left;
  };
  const Case cases[] = {
      // One row centred on a 1920 monitor: 20 in from the toolbar's left.
      {"one monitor", {0, 0, 1920, 1080}, {{0, 0, 1920, 1080}}, {900, 500}, 1, 577, 18, 54, 597},
      // The same desktop at 1.25 is 1536 logical pixels wide; the toolbar's left is on a whole
      // device pixel (481).
      {"scale 1.25", {0, 0, 1920, 1080}, {{0, 0, 1920, 1080}}, {900, 500}, 1.25f, 384.8f, 18, 54, 404.8f},
      // A narrow right-hand monitor: two rows, and the popover held 330 from the desktop's right edge.
      {"narrow right monitor", {0, 0, 1920, 1080}, {{0, 0, 1600, 1080}, {1600, 0, 320, 1080}}, {1700, 500}, 1, 1608, 18,
       94, 1590},
      // A desktop narrower than 330: at its left edge.
      {"narrow desktop", {0, 0, 320, 700}, {{0, 0, 320, 700}}, {100, 100}, 1, 8, 18, 94, 0},
  };
  ui::testing::Offscreen& offscreen = ui::testing::Offscreen::shared();
  ASSERT_TRUE(offscreen.ok());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editor e = editing_with_options(c.desktop, c.monitors, c.cursor, c.scale);
    EditorWindow window(e, c.scale, offscreen.text());
    (void)window.render(true);
    const std::optional<ui::Rect> toolbar = window.bounds("capture-toolbar");
    const std::optional<ui::Rect> popover = window.bounds("tool-options");
    ASSERT_TRUE(toolbar && popover);
    const ToolbarGeometry g = toolbar_geometry(e, c.scale);
    EXPECT_FLOAT_EQ(g.left, c.toolbar_left);
    EXPECT_FLOAT_EQ(g.top, c.toolbar_top);
    EXPECT_FLOAT_EQ(g.height, c.toolbar_height);
    // The toolbar is laid out at its geometry, its edges on whole device pixels; the popover 7
    // below the toolbar's top and height.
    EXPECT_NEAR(toolbar->x, g.left, 0.01);
    EXPECT_NEAR(toolbar->y, std::round(g.top * c.scale) / c.scale, 0.01);
    EXPECT_NEAR(popover->x, c.popover_left, 0.02);
    EXPECT_NEAR(popover->y, c.toolbar_top + c.toolbar_height + 7, 0.01);
  }
}

TEST_F(EditorBars, AClosedPopoverOrAnOverlayStageHasNone) {
  ui::testing::Offscreen& offscreen = ui::testing::Offscreen::shared();
  ASSERT_TRUE(offscreen.ok());
  Editor e = editing_with_options({0, 0, 800, 500}, {{0, 0, 800, 500}}, {10, 10}, 1);
  EditorWindow window(e, 1, offscreen.text());
  e.options_open = false;
  (void)window.render(true);
  EXPECT_FALSE(window.bounds("tool-options"));
  Editor overlay = make();
  overlay.options_open = true;
  EditorWindow overlay_window(overlay, 1, offscreen.text());
  (void)overlay_window.render(true);
  EXPECT_TRUE(overlay_window.bounds("capture-toolbar"));
  EXPECT_FALSE(overlay_window.bounds("tool-options"));
}

// The box around the device pixels where two pictures differ by more than `threshold` in a
// channel; empty when they agree.
core::IntRect difference_box(const core::Bitmap& a, const core::Bitmap& b, int threshold) {
  std::int64_t left = a.width, top = a.height, right = -1, bottom = -1;
  for (std::uint32_t y = 0; y < a.height; ++y) {
    for (std::uint32_t x = 0; x < a.width; ++x) {
      const ui::testing::Pixel p = ui::testing::pixel_at(a, int(x), int(y)), q = ui::testing::pixel_at(b, int(x), int(y));
      if (ui::testing::close_to(p, q, threshold)) continue;
      left = std::min<std::int64_t>(left, x);
      top = std::min<std::int64_t>(top, y);
      right = std::max<std::int64_t>(right, x);
      bottom = std::max<std::int64_t>(bottom, y);
    }
  }
  if (right < 0) return {0, 0, 0, 0};
  return {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), static_cast<std::uint32_t>(right - left + 1),
          static_cast<std::uint32_t>(bottom - top + 1)};
}

class EditorBarPixels : public EditorBars, public ::testing::WithParamInterface<float> {};

// Drawn offscreen: what the toolbar changes on the canvas lies on its rectangle (give or take its
// shadow), and opening the options adds the popover exactly where the layout put it.
TEST_P(EditorBarPixels, TheToolbarAndThePopoverAreDrawnWhereTheirGeometrySays) {
  const float s = GetParam();
  ui::testing::Offscreen& offscreen = ui::testing::Offscreen::shared();
  ASSERT_TRUE(offscreen.ok());
  Editor e = editing_with_options({0, 0, 1000, 400}, {{0, 0, 1000, 400}}, {500, 100}, s);
  e.tool = core::Tool::Rectangle;
  EditorWindow window(e, s, offscreen.text());
  const ui::Size size{1000 / s, 400 / s};
  const std::string suffix = s == 1 ? "1" : "1_25";

  const core::Bitmap canvas = offscreen.render(window.render(false), size, s);
  const core::Bitmap open = offscreen.render(window.render(true), size, s);
  ui::testing::save_png(open, "editor_toolbar_options_" + suffix + ".png");
  const ui::Rect toolbar = *window.bounds("capture-toolbar");
  const ui::Rect popover = *window.bounds("tool-options");
  const ui::Rect ink = *window.bounds("ink-color-0");
  e.options_open = false;
  const core::Bitmap closed = offscreen.render(window.render(true), size, s);
  ui::testing::save_png(closed, "editor_toolbar_" + suffix + ".png");

  // The device rectangle of a logical one.
  const auto device = [s](ui::Rect r) {
    const auto x0 = static_cast<std::int32_t>(std::lround(r.x * s)), y0 = static_cast<std::int32_t>(std::lround(r.y * s));
    return core::IntRect{x0, y0, static_cast<std::uint32_t>(std::lround((r.x + r.width) * s) - x0),
                         static_cast<std::uint32_t>(std::lround((r.y + r.height) * s) - y0)};
  };
  // Within a few device pixels of the expected rectangle on every side.
  const auto around = [](core::IntRect got, core::IntRect want, int slack) {
    return std::abs(got.x - want.x) <= slack && std::abs(got.y - want.y) <= slack &&
           std::abs(core::rect_right(got) - core::rect_right(want)) <= slack &&
           std::abs(core::rect_bottom(got) - core::rect_bottom(want)) <= slack;
  };
  const core::IntRect toolbar_px = device(toolbar);
  const core::IntRect popover_px = device(popover);
  // Faint shadow aside, the toolbar changes the canvas on its own rectangle.
  const core::IntRect drawn = difference_box(canvas, closed, 40);
  EXPECT_TRUE(around(drawn, toolbar_px, 2)) << drawn.x << "," << drawn.y << " " << drawn.width << "x" << drawn.height
                                          << " vs " << toolbar_px.x << "," << toolbar_px.y << " " << toolbar_px.width
                                          << "x" << toolbar_px.height;
  // Opening the options draws the popover and nothing else.
  const core::IntRect added = difference_box(closed, open, 40);
  EXPECT_TRUE(around(added, popover_px, 2)) << added.x << "," << added.y << " " << added.width << "x" << added.height
                                          << " vs " << popover_px.x << "," << popover_px.y << " " << popover_px.width
                                          << "x" << popover_px.height;
  EXPECT_GT(popover.y, toolbar.y + toolbar.height);
  // The first swatch is the starting ink, marked selected: its colour shows beside its centre.
  const ui::testing::Pixel swatch = ui::testing::pixel_at(open, static_cast<int>((ink.x + ink.width / 2 - 7) * s),
                                                          static_cast<int>((ink.y + ink.height / 2) * s));
  EXPECT_TRUE(ui::testing::close_to(swatch, {0xEC, 0x4C, 0x59, 255}, 6)) << ui::testing::describe(swatch);
}

INSTANTIATE_TEST_SUITE_P(Scales, EditorBarPixels, ::testing::Values(1.0f, 1.25f));

class WideningToolbar : public EditorBars, public ::testing::WithParamInterface<float> {};

// The overlay toolbar widens from its first width with its content already at full size: the
// selected mode's pill and its label reach past the capsule's rounded ends, and the capsule's
// clip cuts them along the curve. Outside the curve the canvas shows as it is, give or take the
// capsule's faint shadow.
TEST_P(WideningToolbar, ContentPastTheRoundedEndsIsNotDrawn) {
  const float s = GetParam();
  ui::testing::Offscreen& offscreen = ui::testing::Offscreen::shared();
  ASSERT_TRUE(offscreen.ok());
  Editor e = make();
  e.palette = design::resolve_palette(e.settings, ui::Globals{}, 1, design::FakeWindowsLook{});
  e.palette.motion = 1;
  ui::FakeClock clock;
  EditorWindow window(e, s, offscreen.text());
  window.use_clock(clock);
  const ui::Size size{1920 / s, 1080 / s};
  const core::Bitmap canvas = offscreen.render(window.render(false), size, s);
  (void)window.render(true);  // the widening starts
  clock.advance_ms(40);
  const ui::DisplayList list = window.render(true);
  const core::Bitmap drawn = offscreen.render(list, size, s);
  ui::testing::save_png(drawn, s == 1 ? "editor_toolbar_widening_1.png" : "editor_toolbar_widening_1_25.png");

  const ui::Rect capsule = *window.bounds("capture-toolbar");
  const ui::Rect pill = *window.bounds("mode-0");
  // Mid-way: the capsule is narrower than its content, whose first button starts left of it.
  ASSERT_LT(capsule.width, toolbar_geometry(e, s).width - 40);
  ASSERT_LT(pill.x, capsule.x - 10);
  const float radius = capsule.height / 2;
  int outside = 0, painted = 0;
  for (int y = static_cast<int>(capsule.y * s); y < static_cast<int>(std::ceil(capsule.bottom() * s)); ++y) {
    for (int x = static_cast<int>(pill.x * s); x < static_cast<int>(std::ceil(capsule.right() * s)) + 40; ++x) {
      if (ui::testing::outside_rounded(x, y, s, capsule, radius) < 1.5f) continue;
      ++outside;
      const ui::testing::Pixel got = ui::testing::pixel_at(drawn, x, y), under = ui::testing::pixel_at(canvas, x, y);
      if (!ui::testing::close_to(got, under, 40) && ++painted <= 5) {
        ADD_FAILURE() << "device " << x << "," << y << " outside the capsule's end: " << ui::testing::describe(got)
                      << " over " << ui::testing::describe(under);
      }
    }
  }
  EXPECT_GT(outside, 100);
  EXPECT_EQ(painted, 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, WideningToolbar, ::testing::Values(1.0f, 1.25f));

}  // namespace
}  // namespace nesk::studio::editor
