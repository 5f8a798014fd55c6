/*
 * Checks finish_glass, which cuts an area from a blurred picture, tints it and rounds its corners,
 * against finish_per_pixel, which does the same pixel by pixel. It also checks the helpers that
 * feed finish_glass: glass_tint's opaque table against core::blend_pixel, and the clamping in
 * glass_corner_radius and glass_corner. finish passes a tint and a radius through those helpers
 * the way a caller would. Every comparison asks for equal bytes, with no tolerance.
 */
#include "ui/image/glass_finish.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/pictures.h"

namespace nesk::ui {
namespace {

// Glass finished the straightforward way: every pixel blended, and its distance to the rounded
// rectangle measured from the centre.
core::Bitmap finish_per_pixel(const core::Bitmap& blurred, const core::IntRect& area, const Rgba& tint,
                              float corner_radius) {
  // Clamps to 0..1 and rounds to the nearest byte: 0.4375 becomes 112.
  const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  core::Bitmap glass{area.width, area.height, std::vector<std::uint8_t>(std::size_t{area.width} * area.height * 4)};
  const float half_w = area.width / 2.0f, half_h = area.height / 2.0f;
  // A radius is at most half the short side: 100 on a 40 by 30 area becomes 15.
  const float radius = std::clamp(corner_radius, 0.0f, std::min(half_w, half_h));
  for (std::uint32_t y = 0; y < area.height; ++y) {
    for (std::uint32_t x = 0; x < area.width; ++x) {
      const std::uint8_t* in = &blurred.pixels[(std::size_t{area.y + y} * blurred.width + area.x + x) * 4];
      std::uint8_t* out = &glass.pixels[(std::size_t{y} * area.width + x) * 4];
      std::copy(in, in + 4, out);
      core::blend_pixel(out, byte(tint.r), byte(tint.g), byte(tint.b), byte(tint.a));
      // Signed distance from the pixel centre to the rounded rectangle, folded into one quadrant:
      // negative inside, positive outside.
      const float qx = std::fabs(x + 0.5f - half_w) - half_w + radius;
      const float qy = std::fabs(y + 0.5f - half_h) - half_h + radius;
      const float d = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
      // Pixels more than half a pixel inside keep their alpha; nearer the edge it is scaled by the
      // covered part, so a centre on the edge keeps half.
      if (d > -0.5f) out[3] = static_cast<std::uint8_t>(std::lround(out[3] * std::clamp(0.5f - d, 0.0f, 1.0f)));
    }
  }
  return glass;
}

core::Bitmap finish(const core::Bitmap& blurred, const core::IntRect& area, const Rgba& tint, float corner_radius) {
  const GlassTint table = glass_tint(tint);
  return finish_glass(blurred, area, &table,
                      glass_corner(glass_corner_radius(corner_radius, area.width, area.height)));
}

TEST(GlassFinish, TintEqualsTheCoreBlendForEveryOpaqueValue) {
  for (const Rgba& color : {Rgba{0.14f, 0.16f, 0.18f, 0.4375f}, Rgba{1, 1, 1, 0.3f}, Rgba{0.9f, 0.1f, 0.5f, 0.01f}}) {
    const GlassTint tint = glass_tint(color);
    // Each channel value is tried alone on an opaque black pixel against the table's entry.
    for (int v = 0; v < 256; ++v) {
      for (int c = 0; c < 3; ++c) {
        std::uint8_t pixel[4] = {0, 0, 0, 255};
        pixel[c] = static_cast<std::uint8_t>(v);
        core::blend_pixel(pixel, tint.bytes[0], tint.bytes[1], tint.bytes[2], tint.bytes[3]);
        ASSERT_EQ(tint.opaque[c][v], pixel[c]) << "channel " << c << " value " << v;
      }
    }
  }
}

TEST(GlassFinish, SamePixelsAsMeasuringEveryPixel) {
  core::Bitmap opaque = testing::noisy_picture(90, 70);
  // One picture fully opaque, the other with noisy alpha.
  for (std::size_t i = 3; i < opaque.pixels.size(); i += 4) opaque.pixels[i] = 255;
  const core::Bitmap translucent = testing::noisy_picture(90, 70);
  // Tints run from fully clear to fully opaque, areas down to one pixel, and radii from 0 to past
  // half of every side.
  const Rgba tints[] = {{0.14f, 0.16f, 0.18f, 0.4375f}, {1, 1, 1, 0}, {0.2f, 0.4f, 0.6f, 1}, {1, 1, 1, 0.3f}};
  const core::IntRect areas[] = {{0, 0, 90, 70}, {5, 7, 60, 44}, {3, 2, 61, 45}, {10, 10, 7, 30}, {1, 1, 30, 1},
                                 {0, 0, 1, 1}, {2, 3, 2, 9}};
  const float radii[] = {0, 0.3f, 1, 4.5f, 10, 13.7f, 22, 100};
  const core::Bitmap* pictures[] = {&opaque, &translucent};
  for (const core::Bitmap* picture : pictures) {
    for (const Rgba& tint : tints) {
      for (const core::IntRect& area : areas) {
        for (const float radius : radii) {
          ASSERT_EQ(finish(*picture, area, tint, radius), finish_per_pixel(*picture, area, tint, radius))
              << area.x << "," << area.y << " " << area.width << "x" << area.height << " radius " << radius;
        }
      }
    }
  }
}

TEST(GlassFinish, ACornerWiderThanTheGlassIsKeptWithinIt) {
  const core::Bitmap picture = testing::smooth_picture(40, 30);
  const Rgba tint{0.1f, 0.2f, 0.3f, 0.5f};
  const GlassTint table = glass_tint(tint);
  EXPECT_EQ(finish_glass(picture, {0, 0, 40, 30}, &table, glass_corner(100)),
            finish_per_pixel(picture, {0, 0, 40, 30}, tint, 15));
}

TEST(GlassFinish, AnAreaOutsideThePictureGivesNothing) {
  const core::Bitmap picture = testing::smooth_picture(40, 30);
  // Each area reaches past the 40 px picture, on the right or the left, and gives an empty result
  // rather than a smaller one.
  EXPECT_EQ(finish_glass(picture, {30, 0, 20, 10}, nullptr, glass_corner(0)).width, 0u);
  EXPECT_EQ(finish_glass(picture, {-1, 0, 20, 10}, nullptr, glass_corner(0)).width, 0u);
}

TEST(GlassFinish, ATintedPictureCutIsTheSameGlass) {
  const core::Bitmap picture = testing::noisy_picture(70, 50);
  const GlassTint tint = glass_tint({0.14f, 0.16f, 0.18f, 0.4375f});
  const core::Bitmap tinted = tint_glass(picture, tint);
  const GlassCorner corner = glass_corner(9);
  const core::IntRect area{4, 6, 50, 30};
  // A null tint leaves pixels as they are, so tinting first must give the same bytes.
  EXPECT_EQ(finish_glass(tinted, area, nullptr, corner), finish_glass(picture, area, &tint, corner));
  // Memory handed in is reused whatever it held.
  std::vector<std::uint8_t> storage(99999, 7);
  EXPECT_EQ(finish_glass(tinted, area, nullptr, corner, std::move(storage)), finish_glass(picture, area, &tint, corner));
}

TEST(GlassFinish, CornerRadiusKeptWithinHalfTheShortSide) {
  // Half of 52 caps 30 at 26; half of 41 gives 20.5; a negative radius becomes 0.
  EXPECT_EQ(glass_corner_radius(30, 100, 52), 26);
  EXPECT_EQ(glass_corner_radius(30, 41, 100), 20.5f);
  EXPECT_EQ(glass_corner_radius(-3, 100, 52), 0);
  EXPECT_EQ(glass_corner(0).size, 0u);
  // Radius 26 gives size 27, one more than the radius.
  EXPECT_EQ(glass_corner(26).size, 27u);
}

}  // namespace
}  // namespace nesk::ui
