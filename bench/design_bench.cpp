// One animation frame of the editor's toolbar: a 560 x 52 glass capsule over a desktop-like
// backdrop whose selection pill keeps sliding between tool buttons. A frame is what the CPU does
// for it: building, laying out and painting the tree, then making the glass as the renderer does
// (the pixel upload and drawing are the GPU's). At scale 1 and 2, beside a copy of the capsule's
// device rectangle of backdrop pixels into memory already touched, measured in the same run.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "studio/design/buttons.h"
#include "studio/design/capsule.h"
#include "studio/design/palette.h"
#include "studio/design/selection_pill.h"
#include "timing.h"
#include "ui/image/glass_backdrop.h"
#include "ui/image/glass_cache.h"
#include "ui/image/pixel_image.h"
#include "ui/text/text_measurer.h"
#include "ui/view/window_core.h"

namespace {

using namespace nesk;
using namespace nesk::studio::design;

// The one icon drawn by all six tool buttons.
const char* const kIcon =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"><rect x="4" y="5" width="16" height="14" rx="2"/></svg>)";

// Text as wide as half its size a character: layout needs sizes, not glyphs.
class FixedMeasurer final : public ui::TextMeasurer {
 public:
  // Every character is half the font size wide and lines are 1.25 sizes high. "Tool" at size 14
  // measures 28 x 17.5.
  ui::Size measure(std::string_view text, const ui::Font& font, ui::TextWrap, std::optional<float>) override {
    return {font.size / 2 * static_cast<float>(text.size()), font.size * 1.25f};
  }
};

// Time moves only when step is called, by 16667 us, about one frame at 60 Hz. It starts one hour
// past Instant's zero.
class SteppedClock final : public ui::Clock {
 public:
  ui::Instant now() const override { return now_; }
  void step() { now_ += std::chrono::microseconds(16667); }

 private:
  ui::Instant now_ = ui::Instant{} + std::chrono::hours(1);
};

// An opaque picture. Byte 0 ramps with x and byte 2 with y, and byte 1 alternates 200 and 60 over
// 40 x 30 cells. At x = 640 of 1280, byte 0 is 640 * 255 / 1280 = 127.
std::shared_ptr<const core::Bitmap> desktop(std::uint32_t width, std::uint32_t height) {
  auto bitmap = std::make_shared<core::Bitmap>(core::Bitmap{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4)});
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      std::uint8_t* p = &bitmap->pixels[(std::size_t{y} * width + x) * 4];
      p[0] = static_cast<std::uint8_t>(x * 255 / width);
      p[1] = static_cast<std::uint8_t>((x / 40 + y / 30) % 2 ? 200 : 60);
      p[2] = static_cast<std::uint8_t>(y * 255 / height);
      p[3] = 255;
    }
  }
  return bitmap;
}

void run(float scale) {
  constexpr int kFrames = 240;
  // The backdrop is in device pixels: 1280 x 800 at scale 1 and 2560 x 1600 at scale 2.
  const auto pixels = desktop(static_cast<std::uint32_t>(1280 * scale), static_cast<std::uint32_t>(800 * scale));
  // This id goes into every glass cache key below, together with the device rectangle and the
  // look.
  const std::uint64_t revision = ui::new_image_id();
  const BackdropCell backdrop = std::make_shared<std::optional<ui::GlassBackdrop>>(ui::GlassBackdrop{pixels, 0, 0, revision});
  // The cell starts empty; the pill's springs are stored in it by the frames that draw it.
  const PillCell pill = std::make_shared<std::optional<PillSprings>>();
  core::Settings settings = core::default_settings();
  ui::Globals globals;
  // Resolved from default settings, then glass, motion and animations are forced on, so the
  // capsule draws glass and the pill moves.
  Palette palette = resolve_palette(settings, globals, 1);
  palette.transparency = true;
  palette.glass = 0.75f;
  palette.motion = 0.75f;
  palette.animations = true;
  int frame = 0;
  FixedMeasurer measurer;
  SteppedClock clock;
  ui::WindowCore window(
      [&](ui::RenderContext& cx) {
        // The selection moves every 20 frames: the pill is always on its way somewhere.
        ui::Element tools = selection_pill(pill, static_cast<std::size_t>((frame / 20) % 6), palette);
        // Six buttons, keyed "tool" 0 to 5, follow the pill inside the same row.
        for (int i = 0; i < 6; ++i) {
          tools = std::move(tools).child(tool_button(cx, {"tool", static_cast<std::uint64_t>(i)}, "Tool", kIcon, false,
                                                     false, palette, scale));
        }
        // A 560 x 52 logical capsule at 360, 40. A radius of 26 is half its height.
        return ui::div().size_full().child(capsule(palette, 26, std::nullopt, backdrop)
                                               .absolute()
                                               .left(ui::px(360))
                                               .top(ui::px(40))
                                               .w(560)
                                               .h(52)
                                               .flex_row()
                                               .items_center()
                                               .padding_x(8)
                                               .child(std::move(tools)));
      },
      measurer, {ui::Font{"Manrope", 14, 400}, palette.text, ui::TextWrap::Wrap}, globals);
  // With the stepped clock, each frame's animation time is exactly one step past the last,
  // whatever the real time taken.
  window.use_clock(clock);
  window.resize({1280, 800}, scale);
  ui::GlassCache glass;
  // Every glass command's logical bounds are scaled to device pixels: at scale 2 the capsule
  // becomes 1120 x 104 at 720, 80. That rectangle, the revision and the look form the cache key,
  // and the backdrop is cut to the requested area.
  const auto make_glass = [&](const ui::DisplayList& list) {
    for (const ui::DrawCommand& c : list) {
      const auto* g = std::get_if<ui::GlassCommand>(&c);
      if (g == nullptr) continue;
      const core::IntRect rect{static_cast<std::int32_t>(g->bounds.x * scale), static_cast<std::int32_t>(g->bounds.y * scale),
                               static_cast<std::uint32_t>(g->bounds.width * scale),
                               static_cast<std::uint32_t>(g->bounds.height * scale)};
      (void)glass.get({revision, rect, ui::glass_look(g->params, g->corner_radius, scale)},
                      [&](const core::IntRect& area) { return ui::cut_backdrop(*pixels, area); });
    }
  };
  make_glass(window.render());  // the first frame makes the glass

  std::vector<double> seconds;
  // frame is read by the render callback. The pill's target is (frame / 20) % 6, so frame 45
  // selects button 2.
  for (frame = 1; frame <= kFrames; ++frame) {
    // The clock steps before the frame is requested, so every timed frame advances the animation
    // by one step.
    clock.step();
    window.request_frame();
    const auto start = std::chrono::steady_clock::now();
    make_glass(window.render());
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  // The capsule in device pixels: 560 x 52 at scale 1, 1120 x 104 at scale 2.
  const std::uint32_t w = static_cast<std::uint32_t>(560 * scale), h = static_cast<std::uint32_t>(52 * scale);
  std::vector<std::uint8_t> copy(std::size_t{w} * h * 4);
  const nesk::bench::Spread copied = nesk::bench::spread_seconds(kFrames, [&] {
    for (std::uint32_t y = 0; y < h; ++y) {
      // Rows are read from backdrop row y + 50 and column 450 onward, w * 4 bytes each. At scale 2
      // that reaches column 1570 of 2560.
      std::memcpy(copy.data() + std::size_t{y} * w * 4, pixels->pixels.data() + (std::size_t{y + 50} * pixels->width + 450) * 4,
                  std::size_t{w} * 4);
    }
  });
  // After sorting, the front and back are the fastest and slowest frames.
  std::sort(seconds.begin(), seconds.end());
  const double median = nesk::bench::median(seconds);
  // The ratio is the median frame over the median copy.
  std::printf("design_bench: scale %.0f: toolbar frame min %.3f median %.3f max %.3f ms | warm copy of %ux%u %.3f ms | ratio %.1f\n",
              scale, seconds.front() * 1e3, median * 1e3, seconds.back() * 1e3, w, h, copied.median * 1e3,
              median / copied.median);
}

}  // namespace

int main() {
  run(1);
  run(2);
  return 0;
}
