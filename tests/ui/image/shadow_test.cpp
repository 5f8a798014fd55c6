#include <gtest/gtest.h>

#include <cmath>

#include "core/document/geometry.h"
#include "ui/image/shadow_cache.h"
#include "ui/image/shadow_mask.h"

namespace nesk::ui {
namespace {

// The alpha at a point given relative to the casting rectangle's top left.
int alpha_at(const ShadowMask& mask, int x, int y) {
  const auto ix = static_cast<std::size_t>(x + mask.margin);
  const auto iy = static_cast<std::size_t>(y + mask.margin);
  return mask.image.pixels[(iy * mask.image.width + ix) * 4 + 3];
}

TEST(Shadow, DarkerJustOutsideTheQuadAndUnchangedFarAway) {
  const ShadowMask mask = make_shadow_mask({40, 30, 6, 8, 0});
  EXPECT_EQ(mask.image.width, 40u + 2 * static_cast<std::uint32_t>(mask.margin));
  EXPECT_EQ(mask.image.height, 30u + 2 * static_cast<std::uint32_t>(mask.margin));
  const core::Bitmap tinted = tint_shadow(mask, Rgba{0, 0, 0, 0.5f});

  // Over a white page: the pixel just right of the quad's middle darkens, the image's corner not.
  auto over_white = [&](int x, int y) {
    std::uint8_t pixel[4] = {255, 255, 255, 255};
    const std::size_t i = (static_cast<std::size_t>(y + mask.margin) * tinted.width + (x + mask.margin)) * 4;
    core::blend_pixel(pixel, tinted.pixels[i], tinted.pixels[i + 1], tinted.pixels[i + 2], tinted.pixels[i + 3]);
    return static_cast<int>(pixel[0]);
  };
  EXPECT_LT(over_white(40, 15), 230);
  EXPECT_EQ(over_white(-mask.margin, -mask.margin), 255);
  EXPECT_EQ(over_white(39 + mask.margin, 29 + mask.margin), 255);
  EXPECT_EQ(alpha_at(mask, 20, 15), 255);  // solid under the middle of the quad
  EXPECT_GT(alpha_at(mask, 40, 15), alpha_at(mask, 44, 15));  // and fading outward
}

TEST(Shadow, SpreadGrowsAndRadiusRoundsTheShape) {
  const ShadowMask plain = make_shadow_mask({20, 20, 0, 0, 0});
  const ShadowMask spread = make_shadow_mask({20, 20, 0, 0, 3});
  const ShadowMask shrunk = make_shadow_mask({20, 20, 0, 0, -3});
  const ShadowMask round = make_shadow_mask({20, 20, 10, 0, 0});
  EXPECT_EQ(alpha_at(plain, 21, 10), 0);
  EXPECT_EQ(alpha_at(spread, 21, 10), 255);
  EXPECT_EQ(alpha_at(shrunk, 1, 10), 0);
  EXPECT_EQ(alpha_at(plain, 0, 0), 255);
  EXPECT_EQ(alpha_at(round, 0, 0), 0);
  EXPECT_EQ(alpha_at(round, 10, 1), 255);
}

TEST(Shadow, CacheMakesEachShapeOnceAndDropsTheLeastRecent) {
  ShadowCache cache(2);
  const ShadowShape a{36, 36, 18, 3, 0};
  const ShadowShape b{36, 36, 18, 2, -1};
  const ShadowShape c{60, 20, 9, 3, 0};
  const auto first = cache.get(a);
  EXPECT_EQ(cache.get(a), first);
  (void)cache.get(b);
  EXPECT_EQ(cache.made(), 2u);
  (void)cache.get(a);  // a is now the more recent of the two
  (void)cache.get(c);  // so b goes
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(cache.get(a), first);
  (void)cache.get(b);
  EXPECT_EQ(cache.made(), 4u);
  EXPECT_EQ(first->image.width, 36u + 2 * static_cast<std::uint32_t>(first->margin));  // still valid
}

}  // namespace
}  // namespace nesk::ui
