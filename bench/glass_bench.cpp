// Frosted glass for the editor's 720 x 52 toolbar capsule while its width animates: a new
// device rectangle every frame, made through GlassCache::get over a 1280 x 800 desktop-like
// backdrop, at scale 1 and 2 and with the strongest blur. After the first frame (which blurs
// the region the capsule moves in) each frame is timed. Baseline, measured in the same run: a
// copy of the capsule's device rectangle of backdrop pixels into memory already touched. Also
// timed: the tint animating with the width, and for comparison the same glass blurred on its
// own every frame, as before regions.
// Usage: wine glass_bench.exe [frames]

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "timing.h"
#include "ui/image/glass.h"
#include "ui/image/glass_backdrop.h"
#include "ui/image/glass_cache.h"

namespace {

using namespace nesk;
using namespace nesk::ui;

// Broad gradients, window-like blocks and fine noise, opaque.
core::Bitmap desktop(std::uint32_t width, std::uint32_t height) {
  core::Bitmap bitmap{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4)};
  std::uint32_t state = 7;
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      state = state * 1664525u + 1013904223u;
      std::uint8_t* p = &bitmap.pixels[(std::size_t{y} * width + x) * 4];
      const bool block = (x / 97 + y / 61) % 3 == 0;
      const std::uint32_t noise = state >> 28;
      p[0] = static_cast<std::uint8_t>(block ? 230 + noise : x * 200 / width + noise);
      p[1] = static_cast<std::uint8_t>(block ? 232 + noise : y * 180 / height + noise);
      p[2] = static_cast<std::uint8_t>(block ? 236 : 120 + noise * 4);
      p[3] = 255;
    }
  }
  return bitmap;
}

void copy_area(const core::Bitmap& image, const core::IntRect& area, std::vector<std::uint8_t>& out) {
  const std::size_t row = std::size_t{area.width} * 4;
  for (std::uint32_t y = 0; y < area.height; ++y) {
    std::memcpy(&out[y * row], &image.pixels[(std::size_t{area.y + y} * image.width + area.x) * 4], row);
  }
}

void run(float scale, float blur, int frames) {
  const auto device = [scale](float v) { return static_cast<std::int32_t>(std::lround(v * scale)); };
  const core::Bitmap picture = desktop(static_cast<std::uint32_t>(device(1280)), static_cast<std::uint32_t>(device(800)));
  const core::IntRect extent{0, 0, picture.width, picture.height};
  const auto source = [&](const core::IntRect& area) { return cut_backdrop(picture, area); };
  const GlassLook look = glass_look(GlassParams{{0.14f, 0.16f, 0.18f, 0.44f}, blur, {}}, 26, scale);
  // The width sweeps 720 -> 602 -> 719 logical pixels, down by even and up by odd widths:
  // every frame a rectangle not drawn in the last 100.
  const auto rect_of = [&](int frame) {
    const int phase = frame % 120;
    const float width = static_cast<float>(phase < 60 ? 720 - 2 * phase : 601 + 2 * (phase - 60));
    const float left = 640 - width / 2;
    return core::IntRect{device(left), device(16), static_cast<std::uint32_t>(device(left + width) - device(left)),
                         static_cast<std::uint32_t>(device(68) - device(16))};
  };

  GlassCache cache;
  int frame = 0;
  std::size_t bytes = 0;
  const double first = bench::sample_seconds(1, [&] { (void)cache.get({1, rect_of(frame++), look}, source, extent); })[0];
  const bench::Spread glass = bench::spread_seconds(frames, [&] {
    bytes += cache.get({1, rect_of(frame++), look}, source, extent)->pixels.pixels.size();
  });
  // The tint animating too: each glass tinted as it is cut.
  GlassLook fading = look;
  const bench::Spread tinting = bench::spread_seconds(frames, [&] {
    fading.tint.a = 0.3f + 0.2f * static_cast<float>(frame % 50) / 50;
    bytes += cache.get({1, rect_of(frame++), fading}, source, extent)->pixels.pixels.size();
  });

  const core::IntRect full = rect_of(0);
  std::vector<std::uint8_t> out(std::size_t{full.width} * full.height * 4);
  copy_area(picture, full, out);
  const bench::Spread copy = bench::spread_seconds(frames, [&] { copy_area(picture, full, out); });

  const std::int32_t margin = static_cast<std::int32_t>(glass_margin(look));
  int old_frame = 1;
  const bench::Spread alone = bench::spread_seconds(std::max(frames / 10, 5), [&] {
    const core::IntRect rect = rect_of(old_frame++);
    bytes += make_glass(source(core::inflate_rect(rect, margin)), static_cast<std::uint32_t>(margin), look).pixels.size();
  });

  const auto ms = [](double s) { return s * 1000; };
  std::printf("scale %.0f, blur %.0f (%.0f device px), capsule %ux%u device px, %d frames:\n", scale, blur,
              look.blur_radius, full.width, full.height, frames);
  std::printf("  first frame         %.3f ms (blurs and tints the region)\n", ms(first));
  std::printf("  glass per frame     min %.3f  median %.3f  max %.3f ms  (%zu blurs)\n", ms(glass.min),
              ms(glass.median), ms(glass.max), cache.blurred());
  std::printf("  warm copy           min %.3f  median %.3f  max %.3f ms\n", ms(copy.min), ms(copy.median),
              ms(copy.max));
  std::printf("  ratio to the copy   min %.2f  median %.2f\n", glass.min / copy.min, glass.median / copy.median);
  std::printf("  tint animating      min %.3f  median %.3f  max %.3f ms  (%.2fx the copy median)\n", ms(tinting.min),
              ms(tinting.median), ms(tinting.max), tinting.median / copy.median);
  std::printf("  blurred on its own  min %.3f  median %.3f  max %.3f ms  (%.0fx the glass median)\n", ms(alone.min),
              ms(alone.median), ms(alone.max), alone.median / glass.median);
  if (bytes == 0) std::printf("  (no glass made)\n");
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(std::atoi(argv[1]), 1) : 300;
  run(1, 8, frames);
  run(2, 8, frames);
  run(2, 22, frames);
  return 0;
}
