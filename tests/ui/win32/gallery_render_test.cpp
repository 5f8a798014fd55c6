/*
 * Builds a whole window offscreen and checks the drawn result. The window has a striped picture
 * behind two glass capsules with tinted icons, a shadowed button, and a focused dark text input.
 * The test focuses the input, moves the pointer over the button and advances a stepped clock until
 * the tooltip appears. It checks that the tooltip sits where place_tooltip puts it. The frame's
 * display list is then drawn at scale 1.25 and saved as a PNG, and three sample pixels are
 * checked: the glass, an icon stroke and the tooltip background.
 */
#include <gtest/gtest.h>

#include <memory>

#include "offscreen.h"
#include "ui/image/glass_paint.h"
#include "ui/image/image_paint.h"
#include "ui/svg/svg_icon.h"
#include "ui/svg/svg_icon_paint.h"
#include "ui/text/text_input_element.h"
#include "ui/view/tooltip_placement.h"
#include "ui/view/window_core.h"

namespace nesk::ui {
namespace {

using testing::Offscreen;
using testing::Pixel;
using testing::pixel_at;

// At 1.25 the 360 x 220 window is 450 x 275 device pixels; the width check after the offscreen
// render relies on this.
constexpr float kScale = 1.25f;
constexpr Size kWindow{360, 220};
const Hsla kTint = rgb(0xE0457B);
const Hsla kTipBackground = rgb(0x1B1D22);

// Gives the text input a clipboard that reads nothing and accepts every write, so the test touches
// no system clipboard.
class NoClipboard final : public Clipboard {
 public:
  std::optional<std::wstring> read_text() override { return std::nullopt; }
  core::Status write_text(std::wstring_view) override { return {}; }
};

// Time moves only through advance_ms, so the tooltip's appearance depends on the test's steps and
// not on wall time.
class SteppedClock final : public Clock {
 public:
  Instant now() const override { return now_; }
  void advance_ms(int ms) { now_ += std::chrono::milliseconds(ms); }

 private:
  Instant now_ = Instant{} + std::chrono::hours(1);
};

// A diagonal colour ramp with stripes, in device pixels: busy enough that blurring shows.
std::shared_ptr<const core::Bitmap> backdrop_picture(std::uint32_t width, std::uint32_t height) {
  auto bitmap = std::make_shared<core::Bitmap>();
  bitmap->width = width;
  bitmap->height = height;
  // Four bytes per pixel; widening to size_t before multiplying keeps width * height from being
  // computed in 32 bits.
  bitmap->pixels.resize(std::size_t{width} * height * 4);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      std::uint8_t* p = &bitmap->pixels[(std::size_t{y} * width + x) * 4];
      // Alternates every 12 steps of x + y, giving diagonal bands whose hard edges a blur visibly
      // softens.
      const bool stripe = ((x + y) / 12) % 2 == 0;
      // The first channel ramps from 40 at the left edge towards 220 at the right; the third falls
      // from 220 at the top towards 60 at the bottom.
      p[0] = static_cast<std::uint8_t>(40 + 180 * x / width);
      p[1] = static_cast<std::uint8_t>(stripe ? 200 : 90);
      p[2] = static_cast<std::uint8_t>(220 - 160 * y / height);
      p[3] = 255;
    }
  }
  return bitmap;
}

// Both icons stroke with currentColor, so the colour handed to paint_icon is what appears in the
// stroke, as the pixel check expects.
constexpr const char* kPlusIcon =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="currentColor" )"
    R"(stroke-width="3" stroke-linecap="round"><path d="M12 4v16M4 12h16"/></svg>)";
constexpr const char* kRingIcon =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="currentColor" )"
    R"(stroke-width="3"><circle cx="12" cy="12" r="8"/></svg>)";

// Shared with the pixel checks, which work out device coordinates from these boxes.
const Rect kGlass{24, 20, 150, 44};
const Rect kIcon{40, 28, 28, 28};

// Glass capsules over a picture, tinted icons on them, a shadowed button with its tooltip
// showing and a focused text input, through the whole pipeline. Written to ui_gallery.png.
TEST(GalleryRender, GlassIconsButtonTooltipAndInput) {
  Offscreen& offscreen = Offscreen::shared();
  ASSERT_TRUE(offscreen.ok());
  NoClipboard clipboard;
  SteppedClock clock;
  ViewRegistry registry;
  const View<TextInput> input = View<TextInput>::make(registry, offscreen.text(), clipboard, clock);
  input->set_value("Screenshot 2026-12-13.png");
  const auto plus = parse_svg_icon(kPlusIcon);
  const auto ring = parse_svg_icon(kRingIcon);
  ASSERT_TRUE(plus.ok() && ring.ok());
  // The picture matches the window's device size, so when it is drawn with Cover over the full
  // window its pixels line up with the output and can be compared one to one.
  const auto picture = backdrop_picture(static_cast<std::uint32_t>(kWindow.width * kScale),
                                        static_cast<std::uint32_t>(kWindow.height * kScale));
  const GlassParams glass{Rgba{1, 1, 1, 0.25f}, 16, {}};
  const Rect glass2{190, 20, 146, 44};
  const Rect ring_box{206, 28, 28, 28};

  Globals globals;
  WindowCore window(
      [&](RenderContext& cx) {
        return div().size_full().items(Align::Start)
            .on_paint([&](const Rect& bounds, DisplayList& list, FrameContext&) {
              paint_image(1, picture, bounds, ImageFit::Cover, Corners{}, list);
              paint_glass(kGlass, 22, glass, {picture, 0, 0, 1}, list);
              paint_glass(glass2, 22, glass, {picture, 0, 0, 1}, list);
              paint_icon(plus.value(), kIcon, kTint, list);
              paint_icon(ring.value(), ring_box, kTint, list);
            })
            .child(div().id("capture").absolute().left(px(24)).top(px(92)).padding_x(18).padding_y(10)
                       .bg(rgb(0x2F6FEB)).rounded(10).text_colour(rgb(0xFFFFFF)).font_weight(600)
                       .shadow({BoxShadow{rgba(0x00000066), {0, 4}, 12, 0}})
                       .tooltip([] {
                         return div().padding_x(10).padding_y(6).bg(kTipBackground).rounded(6)
                             .text_colour(rgb(0xFFFFFF)).text_size(12).child(text("Capture the screen"));
                       })
                       .child(text("Capture")))
            .child(text_input(input, cx, Appearance::Dark).id("name").absolute().left(px(24)).top(px(168))
                       .w(312));
      },
      offscreen.text(), {Font{"Manrope", 14, 400}, rgb(0xFFFFFF), TextWrap::Wrap}, globals);
  // The window reads the stepped clock, so the tooltip's hover delay passes only when the test
  // advances it.
  window.use_clock(clock);
  window.resize(kWindow, kScale);
  // The first render builds the tree that the focus key refers to; the second draws the input in
  // its focused state.
  window.render();
  window.focus(input->focus_handle().key());
  window.render();
  const ElementTree& tree = window.frame()->tree;
  const Rect button = tree.node(tree.find("capture")).bounds;
  PointerEvent over;
  // A point 10 units inside the button's top left corner, which the pointer event puts over the
  // button.
  over.position = {button.x + 10, button.y + 10};
  window.pointer(over);
  window.render();
  // After the clock moves on by 500 ms, request_frame makes the next render show the tooltip.
  clock.advance_ms(500);
  window.request_frame();
  const DisplayList& list = window.render();
  ASSERT_TRUE(window.tooltip_bounds());
  const Rect tip = *window.tooltip_bounds();
  EXPECT_EQ(tip, place_tooltip(button, {tip.width, tip.height}, kWindow));

  // Draws the returned display list at the same scale, giving 360 * 1.25 = 450 pixels across.
  const core::Bitmap bitmap = offscreen.render(list, kWindow, kScale);
  ASSERT_EQ(bitmap.width, 450u);
  testing::save_png(bitmap, "ui_gallery.png");

  // Truncates, so a point at 167.5 lands on device pixel 167.
  auto device = [](float v) { return static_cast<int>(v * kScale); };
  // Glass, away from the icon: blurred and tinted, not the bare picture.
  const int gx = device(kGlass.x + 110);
  const int gy = device(kGlass.y + 22);
  const std::uint8_t* bare = &picture->pixels[(static_cast<std::size_t>(gy) * picture->width + gx) * 4];
  // Blurring and tinting must move the pixel by more than 8 from the bare picture beneath it.
  EXPECT_FALSE(testing::close_to(pixel_at(bitmap, gx, gy), Pixel{bare[0], bare[1], bare[2], 255}, 8))
      << testing::describe(pixel_at(bitmap, gx, gy));
  // The plus's horizontal stroke, right of its crossing: the tint.
  const Rgba tint = to_rgba(kTint);
  // x = 40 + 28 * 0.3 = 48.4 and y = 42 give device pixel (60, 52), on the horizontal bar to the
  // right of the crossing at x = 54.
  const Pixel stroke = pixel_at(bitmap, device(kIcon.x + kIcon.width * 0.3f), device(kIcon.y + kIcon.height / 2));
  EXPECT_TRUE(testing::close_to(stroke, Pixel{static_cast<std::uint8_t>(tint.r * 255 + 0.5f),
                                              static_cast<std::uint8_t>(tint.g * 255 + 0.5f),
                                              static_cast<std::uint8_t>(tint.b * 255 + 0.5f), 255}, 6))
      << testing::describe(stroke);
  // The tooltip's background just inside its top left corner, clear of its rounding and text.
  const Pixel tip_pixel = pixel_at(bitmap, device(tip.x + 5), device(tip.y + 3));
  // Expects kTipBackground's own bytes within 3, so the tooltip background shows with nothing
  // drawn over it.
  EXPECT_TRUE(testing::close_to(tip_pixel, Pixel{0x1B, 0x1D, 0x22, 255}, 3)) << testing::describe(tip_pixel);
}

}  // namespace
}  // namespace nesk::ui
