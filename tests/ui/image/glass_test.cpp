/*
 * Checks the CPU glass against core primitives. make_glass must equal core::gaussian_blur at half
 * the look's blur radius followed by a tint blend, with corners cut at the corner radius and any
 * margin cropped away. GlassCache is driven by a source callback that returns backdrop pixels for
 * the area it asks for, and the tests check which area it asks for and when it reuses or evicts
 * images. cut_backdrop is checked both for edge clamping and as a real source for the cache.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/document/blur.h"
#include "support/pictures.h"
#include "ui/image/glass.h"
#include "ui/image/glass_backdrop.h"
#include "ui/image/glass_cache.h"

namespace nesk::ui {
namespace {

// 0.4375 of 255 is about 111.6, which is why the references below blend alpha 112 with the colour
// bytes 35, 40, 46.
const Rgba tint{35 / 255.0f, 40 / 255.0f, 46 / 255.0f, 0.4375f};

// RGBA rows of width pixels at four bytes each, so pixel (x, y) starts at byte (y × width + x) ×
// 4.
std::uint8_t* pixel(core::Bitmap& b, std::uint32_t x, std::uint32_t y) {
  return &b.pixels[(std::size_t{y} * b.width + x) * 4];
}
const std::uint8_t* pixel(const core::Bitmap& b, std::uint32_t x, std::uint32_t y) {
  return &b.pixels[(std::size_t{y} * b.width + x) * 4];
}

TEST(Glass, MatchesTheCoreBlurWithTheTintOver) {
  const core::Bitmap backdrop = testing::smooth_picture(60, 40);
  const GlassLook look{tint, 11, 8};
  const core::Bitmap glass = make_glass(backdrop, 0, look);
  ASSERT_EQ(glass.width, 60u);
  ASSERT_EQ(glass.height, 40u);

  core::Bitmap reference = backdrop;
  // The look's blur radius 11 is applied to the reference as 5.5, half of it. The later tests pair
  // radius 6 with 3 the same way.
  core::gaussian_blur(reference, 5.5f);
  for (std::uint32_t y = 0; y < 40; ++y) {
    for (std::uint32_t x = 0; x < 60; ++x) core::blend_pixel(pixel(reference, x, y), 35, 40, 46, 112);
  }
  // Away from the corners the glass is exactly the reference, alpha included.
  for (const auto& [x, y] : {std::pair{30u, 20u}, {0u, 20u}, {59u, 20u}, {30u, 0u}, {30u, 39u}, {10u, 10u}}) {
    const std::uint8_t* g = pixel(glass, x, y);
    const std::uint8_t* r = pixel(reference, x, y);
    EXPECT_EQ((std::vector<int>{g[0], g[1], g[2], g[3]}), (std::vector<int>{r[0], r[1], r[2], r[3]})) << x << "," << y;
  }
}

TEST(Glass, CornersAreTransparentOutsideTheRadius) {
  const core::Bitmap backdrop = testing::smooth_picture(40, 30);
  // Corner radius 10 here, so (0, 0) and (1, 1) fall outside the curve, while (0, 15), halfway
  // down the left edge, lies on the straight side.
  const core::Bitmap glass = make_glass(backdrop, 0, GlassLook{tint, 4, 10});
  EXPECT_EQ(pixel(glass, 0, 0)[3], 0);
  EXPECT_EQ(pixel(glass, 39, 0)[3], 0);
  EXPECT_EQ(pixel(glass, 0, 29)[3], 0);
  EXPECT_EQ(pixel(glass, 39, 29)[3], 0);
  EXPECT_EQ(pixel(glass, 1, 1)[3], 0);
  // On the curve itself the edge is partly covered; inside, fully.
  const int edge = pixel(glass, 2, 3)[3];
  EXPECT_GT(edge, 0);
  EXPECT_LT(edge, 255);
  EXPECT_EQ(pixel(glass, 10, 10)[3], 255);
  EXPECT_EQ(pixel(glass, 0, 15)[3], 255);
}

TEST(Glass, AMarginIsBlurredInAndCutOff) {
  const core::Bitmap backdrop = testing::smooth_picture(50, 40);
  const GlassLook look{tint, 6, 0};
  const std::uint32_t margin = glass_margin(look);
  // For blur radius 6 the margin is 9, one and a half times the radius. The cache test below sees
  // radius 4 grow an area by 6 the same way.
  EXPECT_EQ(margin, 9u);
  const core::Bitmap glass = make_glass(backdrop, margin, look);
  // The output loses the margin on every side: 50 − 2 × 9 = 32 wide and 40 − 2 × 9 = 22 high. Its
  // pixel (0, 0) is the backdrop's (9, 9).
  ASSERT_EQ(glass.width, 50u - 18);
  ASSERT_EQ(glass.height, 40u - 18);
  core::Bitmap reference = backdrop;
  core::gaussian_blur(reference, 3);
  std::uint8_t* r = pixel(reference, margin, margin);
  core::blend_pixel(r, 35, 40, 46, 112);
  EXPECT_EQ(glass.pixels[0], r[0]);
  EXPECT_EQ(glass.pixels[3], 255);
}

TEST(Glass, LookScalesLengthsAndKeepsTheTint) {
  GlassParams params{tint, 5.5f, {12, 15, 1.04f, 0, 1, 1.04f, 0, 1.6f, 1}};
  const GlassLook look = glass_look(params, 18, 1.5f);
  EXPECT_EQ(look.tint, tint);
  // Both lengths are multiplied by the scale 1.5: blur 5.5 becomes 8.25 and corner radius 18
  // becomes 27.
  EXPECT_FLOAT_EQ(look.blur_radius, 8.25f);
  EXPECT_FLOAT_EQ(look.corner_radius, 27);
  params.optics[3] = 0.5f;  // optical values change nothing on the CPU
  EXPECT_EQ(glass_look(params, 18, 1.5f), look);
}

TEST(Glass, SameInputSamePixels) {
  const core::Bitmap backdrop = testing::noisy_picture(33, 21);
  EXPECT_EQ(make_glass(backdrop, 2, {tint, 3, 5}), make_glass(backdrop, 2, {tint, 3, 5}));
}

TEST(GlassCache, MadeOncePerBackdropRectangleAndLook) {
  // Capacity two, so the third and fourth distinct keys below push earlier entries out.
  GlassCache cache(2);
  int asked = 0;
  core::IntRect asked_for;
  const auto source = [&](const core::IntRect& area) {
    ++asked;
    asked_for = area;
    return testing::smooth_picture(area.width, area.height);
  };
  const GlassKey key{1, {10, 20, 40, 30}, {tint, 4, 8}};
  const auto first = cache.get(key, source);
  // The first glass of a backdrop is made on its own: grown by the blur's reach.
  EXPECT_EQ(asked_for, (core::IntRect{4, 14, 52, 42}));
  ASSERT_EQ(first->pixels.width, 40u);
  // The same key again returns the same shared pointer without calling the source, so asked stays
  // 1.
  EXPECT_EQ(cache.get(key, source), first);
  EXPECT_EQ(asked, 1);

  GlassKey moved = key;
  moved.rect.x = 11;
  GlassKey redrawn = key;
  redrawn.backdrop = 2;
  GlassKey blurrier = key;
  blurrier.look.blur_radius = 5;
  // The moved rectangle {11, 20, 40, 30} grows by the margin 6 and then by 64 per side. That gives
  // 11 − 6 − 64 = −59 and 40 + 12 + 128 = 180.
  const auto other = cache.get(moved, source);
  EXPECT_NE(other->id, first->id);
  // A second rectangle means the glass moves: a region with 64 pixels of room on every side.
  EXPECT_EQ(asked_for, (core::IntRect{-59, -50, 180, 170}));
  (void)cache.get(redrawn, source);
  (void)cache.get(blurrier, source);
  EXPECT_EQ(cache.made(), 4u);
  EXPECT_EQ(cache.size(), 2u);
  (void)cache.get(key, source);  // dropped as the least recently used
  EXPECT_EQ(cache.made(), 5u);
  EXPECT_EQ(first->pixels.width, 40u);  // what was handed out stays valid
}

TEST(GlassCache, ABackdropOfTheBareRectangleStillWorks) {
  GlassCache cache;
  const GlassKey key{1, {0, 0, 20, 10}, {tint, 4, 0}};
  const auto image = cache.get(key, [](const core::IntRect& area) {
    // Returns 12 pixels less each way than asked, which is the bare rectangle without the margin
    // of 6 on both sides. The cache still yields a glass 20 wide.
    return testing::smooth_picture(area.width - 12, area.height - 12);
  });
  EXPECT_EQ(image->pixels.width, 20u);
  const auto wrong = cache.get({2, {0, 0, 20, 10}, {tint, 4, 0}}, [](const core::IntRect&) {
    return testing::smooth_picture(3, 3);
  });
  // A 3 by 3 backdrop fits neither the grown area nor the bare rectangle, and the cache hands back
  // an empty image instead of failing.
  EXPECT_EQ(wrong->pixels.width, 0u);
}

TEST(GlassBackdrop, CutFromAPictureWithItsEdgesRepeated) {
  const core::Bitmap picture = testing::noisy_picture(10, 8);
  const core::Bitmap inside = cut_backdrop(picture, {2, 3, 4, 2});
  ASSERT_EQ(inside.width, 4u);
  ASSERT_EQ(inside.height, 2u);
  EXPECT_TRUE(std::equal(pixel(inside, 0, 0), pixel(inside, 0, 0) + 4, pixel(picture, 2, 3)));
  EXPECT_TRUE(std::equal(pixel(inside, 3, 1), pixel(inside, 3, 1) + 4, pixel(picture, 5, 4)));

  // Coordinates outside the 10 by 8 picture clamp to the nearest edge pixel. Around's (15, 11)
  // maps to (12, 9) and clamps to (9, 7); (5, 1) maps to (2, −1) and clamps to (2, 0).
  const core::Bitmap around = cut_backdrop(picture, {-3, -2, 16, 12});
  EXPECT_TRUE(std::equal(pixel(around, 0, 0), pixel(around, 0, 0) + 4, pixel(picture, 0, 0)));
  EXPECT_TRUE(std::equal(pixel(around, 15, 11), pixel(around, 15, 11) + 4, pixel(picture, 9, 7)));
  EXPECT_TRUE(std::equal(pixel(around, 5, 1), pixel(around, 5, 1) + 4, pixel(picture, 2, 0)));

  const core::Bitmap nothing = cut_backdrop({}, {0, 0, 3, 3});
  // An empty picture yields 3 × 3 × 4 = 36 zero bytes.
  EXPECT_EQ(nothing.pixels, std::vector<std::uint8_t>(36, 0));
}

TEST(GlassBackdrop, ServesTheCacheWithItsMargin) {
  const core::Bitmap under = testing::smooth_picture(80, 60);
  GlassCache cache;
  const GlassKey key{7, {10, 10, 30, 20}, {tint, 6, 6}};
  const auto image = cache.get(key, [&](const core::IntRect& area) { return cut_backdrop(under, area); });
  ASSERT_EQ(image->pixels.width, 30u);
  const std::uint32_t margin = glass_margin(key.look);
  // The reference repeats what the cache asks for on a first rectangle: the key's rectangle grown
  // by the margin 9, then blurred at half the blur radius. So glass pixel (15, 10) matches
  // reference pixel (24, 19).
  core::Bitmap reference = cut_backdrop(under, core::inflate_rect(key.rect, static_cast<std::int32_t>(margin)));
  core::gaussian_blur(reference, 3);
  std::uint8_t* r = pixel(reference, margin + 15, margin + 10);
  core::blend_pixel(r, 35, 40, 46, 112);
  const std::uint8_t* g = pixel(image->pixels, 15, 10);
  EXPECT_EQ((std::vector<int>{g[0], g[1], g[2], g[3]}), (std::vector<int>{r[0], r[1], r[2], r[3]}));
}

}  // namespace
}  // namespace nesk::ui
