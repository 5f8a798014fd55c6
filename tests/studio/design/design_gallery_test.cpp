/*
 * Renders the design gallery once per theme and checks colours sampled from the resulting bitmap.
 * The scene is built in a WindowCore render callback from one palette resolved for that theme. The
 * test then drives pointer and keyboard input and advances a fake clock through 40 frames. Finally
 * it renders the last display list offscreen at scale 1.25 and saves it. Sampling goes through
 * at(), which turns layout coordinates into device pixels, while node bounds come from the frame's
 * element tree, looked up by id.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "fake_clock.h"
#include "fake_windows_look.h"
#include "offscreen.h"
#include "render.h"
#include "studio/design/buttons.h"
#include "studio/design/capsule.h"
#include "studio/design/selection_pill.h"
#include "studio/design/silk/embedded_images.h"
#include "studio/design/swatch.h"
#include "ui/image/image_paint.h"
#include "ui/view/window_core.h"

// The design system as a user sees it: a glass toolbar over the material with tool buttons and
// the selection pill, swatches, separators and an accent button; below it buttons at rest,
// pressed and hovered with its tip, and one with keyboard focus. Written to
// design_gallery_light.png and design_gallery_dark.png. The tip hangs over a strip of its own
// colour, so that its bubble, in the window's background colour, shows against it.
namespace nesk::studio::design {
namespace {

using ui::testing::Pixel;
using ui::testing::over;
using ui::testing::pixel_at;

// Every layout coordinate is multiplied by 1.25 to reach device pixels.
constexpr float kScale = 1.25f;
constexpr ui::Size kWindow{660, 330};
// The material is drawn 1:1 in device pixels at device (20, 20).
constexpr ui::Rect kFrame{16, 16, 768 / kScale, 240 / kScale};
// Below the buttons, where their tips hang.
constexpr float kStripTop = 272;

// Four SVG icons shared by the tool buttons and the plain icon buttons, picked by index.
const char* const kTools[] = {
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"><path d="M4 4l7 17 2-7 7-2z"/></svg>)",
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"><path d="M3 21c3-1 5-3 7-6l8-8a2 2 0 0 0-3-3l-8 8c-3 2-5 4-6 7z"/></svg>)",
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"><rect x="4" y="5" width="16" height="14" rx="2"/></svg>)",
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"><path d="M5 19 19 5"/><path d="M9 5h10v10"/></svg>)",
};

Pixel at(const core::Bitmap& bitmap, float x, float y) {
  // Floors to the device pixel that contains the point: x = 100.5 gives 125.625, which is read at
  // column 125.
  return pixel_at(bitmap, static_cast<int>(std::floor(x * kScale)), static_cast<int>(std::floor(y * kScale)));
}

class DesignGallery : public ::testing::TestWithParam<bool> {};

TEST_P(DesignGallery, EveryPieceInItsColours) {
  const bool dark = GetParam();
  ui::testing::Offscreen& offscreen = ui::testing::Offscreen::shared();
  ASSERT_TRUE(offscreen.ok());
  FakeWindowsLook look;
  core::Settings settings = core::default_settings();
  settings.theme = dark ? core::Theme::Dark : core::Theme::Light;
  ui::Globals globals;
  const Palette palette = resolve_palette(settings, globals, 1, look);
  const std::shared_ptr<const ui::PixelImage> material = silk_material();
  // One shared copy of the material's pixels feeds both the glass backdrop and the painted frame,
  // so the glass reads the same picture that is drawn.
  const auto material_pixels = std::make_shared<const core::Bitmap>(material->pixels);
  // Offsets 20, 20 match where kFrame puts the material in device pixels (16 * 1.25), so the glass
  // samples the material lying under it.
  const BackdropCell backdrop = std::make_shared<std::optional<ui::GlassBackdrop>>(
      ui::GlassBackdrop{material_pixels, 20, 20, material->id});
  // An empty cell handed to selection_pill on every render; it lives outside the callback, so it
  // persists across frames.
  const PillCell pill = std::make_shared<std::optional<PillSprings>>();
  const ui::Hsla strip = palette.accent;

  ui::FakeClock clock;
  ui::WindowCore window(
      [&](ui::RenderContext& cx) {
        const Palette on_glass = surface_palette(palette);
        // Index 1 is the selected tool, matching the i == 1 flag passed to the second tool button.
        ui::Element tools = selection_pill(pill, 1, on_glass);
        for (int i = 0; i < 4; ++i) {
          tools = std::move(tools).child(tool_button(cx, {"tool", static_cast<std::uint64_t>(i)}, "Tool", kTools[i], false,
                                                     i == 1, on_glass, kScale));
        }
        // A capsule over the glass backdrop, placed absolutely at (50, 70) and 52 high. Its
        // vertical middle is therefore 26 below its top, the row the glass check samples.
        ui::Element toolbar = capsule(palette, 26, std::nullopt, backdrop)
                                  .id("toolbar")
                                  .absolute()
                                  .left(ui::px(50))
                                  .top(ui::px(70))
                                  .h(52)
                                  .flex_row()
                                  .items_center()
                                  .padding_x(8)
                                  .gap(6)
                                  .child(std::move(tools))
                                  .child(separator(on_glass.text))
                                  .child(color_swatch({"ink", 0}, 0xE5484D, false, 22, on_glass.text))
                                  .child(color_swatch({"ink", 1}, 0x0078D4, true, 22, on_glass.text))
                                  .child(color_swatch({"ink", 2}, 0xFFFFFF, false, 22, on_glass.text))
                                  .child(separator(on_glass.text))
                                  .child(text_button(cx, "done", "Done", true, on_glass));
        ui::Element buttons = ui::div()
                                  .absolute()
                                  .left(ui::px(20))
                                  .top(ui::px(230))
                                  .flex_row()
                                  .items_center()
                                  .gap(10)
                                  .child(text_button(cx, "copy", "Copy", false, palette))
                                  .child(text_button(cx, "save", "Save", true, palette))
                                  .child(icon_button(cx, "pressed", "Pressed", kTools[2], false, false, palette))
                                  .child(icon_button(cx, "hovered", "Hovered button", kTools[3], false, false, palette))
                                  .child(icon_button(cx, "settings", "Settings", kTools[0], true, false, palette));
        // Layers in order: the background, the material stretched into kFrame with 16-unit
        // corners, the toolbar, the buttons, and the accent strip. The strip runs from kStripTop
        // to the window bottom, 330 - 272 = 58 high.
        return ui::div()
            .size_full()
            .bg(palette.background)
            .text_colour(palette.text)
            .font_family("Manrope")
            .on_paint([&](const ui::Rect&, ui::DisplayList& list, ui::FrameContext&) {
              ui::paint_image(material->id, material_pixels, kFrame, ui::ImageFit::Stretch, ui::Corners::all(16), list);
            })
            .child(std::move(toolbar))
            .child(std::move(buttons))
            .child(ui::div().absolute().left(ui::px(0)).top(ui::px(kStripTop)).w(ui::percent(100)).h(kWindow.height - kStripTop)
                       .bg(strip));
      },
      offscreen.text(), {ui::Font{"Manrope", 14, 400}, palette.text, ui::TextWrap::Wrap}, globals);
  // With the fake clock, animation time moves only when the test advances it.
  window.use_clock(clock);
  window.resize(kWindow, kScale);
  window.render();

  const auto centre = [&](const std::string& id) {
    const ui::Rect b = window.frame()->tree.node(window.frame()->tree.find(id)).bounds;
    return ui::Point{b.x + b.width / 2, b.y + b.height / 2};
  };
  const ui::Point pressed = centre("pressed");
  const ui::Point hovered = centre("hovered");
  // Presses on the pressed button, then moves to the hovered button with the left button still
  // held. This puts the first in its pressed look and gives the second its hover and tip.
  window.pointer(ui::testing::move(pressed.x, pressed.y));
  window.pointer(ui::testing::down(pressed.x, pressed.y));
  ui::PointerEvent held = ui::testing::move(hovered.x, hovered.y);
  held.left_held = true;
  window.pointer(held);
  window.key_down(0x09, {}, false);  // Tab: focus shows on the next tab stop
  // 40 frames of 20 ms move the clock 800 ms, each with a requested frame so animations step. The
  // tooltip must be up afterwards.
  for (int frame = 0; frame < 40; ++frame) {
    clock.advance_ms(20);
    window.request_frame();
    window.render();
  }
  ASSERT_TRUE(window.tooltip_bounds()) << "the hovered button's tip";
  // Rendered once more after the last clock step, so the list drawn is the settled frame.
  const ui::DisplayList list = window.render();
  const core::Bitmap bitmap = offscreen.render(list, kWindow, kScale);
  ASSERT_FALSE(bitmap.pixels.empty());
  ui::testing::save_png(bitmap, dark ? "design_gallery_dark.png" : "design_gallery_light.png");

  // The selected swatch shows its own colour around the check mark.
  const ui::Point swatch = centre("ink-1");
  // Sampled 7 units left of centre, inside the 22-unit swatch.
  EXPECT_TRUE(ui::testing::close_to(at(bitmap, swatch.x - 7, swatch.y), Pixel{0x00, 0x78, 0xD4, 255}));
  // The accent button at rest, beside its label: the accent at 23 % (light) or 25 % (dark).
  const ui::Rect save = window.frame()->tree.node(window.frame()->tree.find("save")).bounds;
  // 5 units in from the left edge at mid height lies beside the label; the tolerance is 3 per
  // channel.
  EXPECT_TRUE(ui::testing::close_to(at(bitmap, save.x + 5, save.y + save.height / 2),
                                    over(palette.accent.opacity(dark ? 0.25f : 0.23f), palette.background), 3))
      << ui::testing::describe(at(bitmap, save.x + 5, save.y + save.height / 2));
  // The pressed button: the text colour at 12 % over the background, away from its icon.
  EXPECT_TRUE(ui::testing::close_to(at(bitmap, pressed.x - 12, pressed.y), over(palette.text.opacity(0.12f), palette.background), 3))
      << ui::testing::describe(at(bitmap, pressed.x - 12, pressed.y));
  // The hovered plain button at the end of its fade.
  EXPECT_TRUE(ui::testing::close_to(at(bitmap, hovered.x - 12, hovered.y),
                                    over(palette.text.opacity(dark ? 0.085f : 0.055f), palette.background), 3))
      << ui::testing::describe(at(bitmap, hovered.x - 12, hovered.y));
  // The tip's bubble, over the strip, in the palette's background; its label in the tip's text
  // colour; the strip beside it as it is.
  const ui::Rect tip = *window.tooltip_bounds();
  // The tip must hang below kStripTop for the bubble-against-strip checks to mean anything.
  ASSERT_GT(tip.y, kStripTop);
  const Pixel bare_strip = over(strip, palette.background);
  // Guards the test: if the strip were within 12 of the background, the bubble could not be told
  // apart from it.
  ASSERT_FALSE(ui::testing::close_to(bare_strip, over(palette.background, palette.background), 12));
  // 8 units left of the tip is bare strip, while 3 units inside it, checked next, is the bubble in
  // the background colour.
  EXPECT_TRUE(ui::testing::close_to(at(bitmap, tip.x - 8, tip.y + tip.height / 2), bare_strip, 3))
      << ui::testing::describe(at(bitmap, tip.x - 8, tip.y + tip.height / 2));
  EXPECT_TRUE(ui::testing::close_to(at(bitmap, tip.x + 3, tip.y + tip.height / 2), over(palette.background, palette.background), 3))
      << ui::testing::describe(at(bitmap, tip.x + 3, tip.y + tip.height / 2));
  const Pixel label = over(ui::rgb(dark ? 0xF3F4F6 : 0x1C2026), palette.background);
  int inked = 0;
  // Steps of 1 / 1.25 = 0.8 units visit each device pixel once, skipping 5 units at top and bottom
  // and 10 at the sides. More than 10 pixels within 24 of the label colour count as drawn text.
  for (float y = tip.y + 5; y < tip.bottom() - 5; y += 1 / kScale) {
    for (float x = tip.x + 10; x < tip.right() - 10; x += 1 / kScale) inked += ui::testing::close_to(at(bitmap, x, y), label, 24);
  }
  EXPECT_GT(inked, 10) << "the label's strokes in the tip's text colour";
  // Glass: the material under the toolbar is blurred and tinted, not shown bare.
  const ui::Rect bar = window.frame()->tree.node(window.frame()->tree.find("toolbar")).bounds;
  // The device pixel 4 units inside the toolbar's right end, on its middle row. It is scaled to
  // device pixels so it can index the material directly.
  const int gx = static_cast<int>((bar.right() - 4) * kScale), gy = static_cast<int>((bar.y + 26) * kScale);
  // The material bitmap is 768 pixels wide and starts at device (20, 20). For example, gx = 500,
  // gy = 150 reads byte (130 * 768 + 480) * 4.
  const std::uint8_t* bare = &material_pixels->pixels[(static_cast<std::size_t>(gy - 20) * 768 + (gx - 20)) * 4];
  // Being more than 6 away from the bare material shows the glass changed what lies under it.
  EXPECT_FALSE(ui::testing::close_to(pixel_at(bitmap, gx, gy), Pixel{bare[0], bare[1], bare[2], 255}, 6))
      << ui::testing::describe(pixel_at(bitmap, gx, gy));
}

// false renders the light theme, true the dark one.
INSTANTIATE_TEST_SUITE_P(Themes, DesignGallery, ::testing::Values(false, true));

}  // namespace
}  // namespace nesk::studio::design
