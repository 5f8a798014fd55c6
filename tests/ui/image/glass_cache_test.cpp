#include "ui/image/glass_cache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "support/pictures.h"
#include "ui/image/glass_backdrop.h"

namespace nesk::ui {
namespace {

const Rgba tint{35 / 255.0f, 40 / 255.0f, 46 / 255.0f, 0.4375f};

// Opaque, with fine noise over broad stripes: edges the blur must carry in from outside.
core::Bitmap textured_picture(std::uint32_t width, std::uint32_t height) {
  core::Bitmap picture = testing::noisy_picture(width, height);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      std::uint8_t* p = &picture.pixels[(std::size_t{y} * width + x) * 4];
      const bool stripe = (x / 23 + y / 17) % 2 == 0;
      p[0] = static_cast<std::uint8_t>(stripe ? 200 + p[0] % 56 : p[0] % 60);
      p[1] = static_cast<std::uint8_t>((p[1] + x * 3) % 256);
      p[3] = 255;
    }
  }
  return picture;
}

// The largest difference of any channel; sizes must match.
int largest_difference(const core::Bitmap& a, const core::Bitmap& b) {
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  if (a.pixels.size() != b.pixels.size()) return 256;
  int largest = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) largest = std::max(largest, std::abs(a.pixels[i] - b.pixels[i]));
  return largest;
}

struct Capsule {
  float scale;
  float blur;  // logical
};

class MovingCapsule : public ::testing::TestWithParam<Capsule> {};

// A 720 by 52 toolbar capsule near the top of the window, its width animating around its
// centre: every frame equals glass blurred on its own, and one blur serves them all.
TEST_P(MovingCapsule, EqualsGlassMadeFromScratch) {
  const auto [scale, blur] = GetParam();
  const auto device = [scale](float v) { return static_cast<std::int32_t>(std::lround(v * scale)); };
  const core::Bitmap picture = textured_picture(static_cast<std::uint32_t>(device(1000)),
                                                static_cast<std::uint32_t>(device(300)));
  const core::IntRect extent{0, 0, picture.width, picture.height};
  const auto source = [&](const core::IntRect& area) { return cut_backdrop(picture, area); };
  const GlassLook look = glass_look(GlassParams{tint, blur, {}}, 26, scale);
  const std::uint32_t margin = glass_margin(look);

  GlassCache cache;
  std::vector<float> widths;
  for (float w = 720; w >= 520; w -= 37) widths.push_back(w);
  for (float w = 541; w <= 900; w += 53) widths.push_back(w);
  for (const float width : widths) {
    const float left = 500 - width / 2;
    const core::IntRect rect{device(left), device(8), static_cast<std::uint32_t>(device(left + width) - device(left)),
                             static_cast<std::uint32_t>(device(60) - device(8))};
    const auto glass = cache.get({1, rect, look}, source, extent);
    const core::Bitmap alone =
        make_glass(source(core::inflate_rect(rect, static_cast<std::int32_t>(margin))), margin, look);
    EXPECT_LE(largest_difference(glass->pixels, alone), 2) << "width " << width << " scale " << scale;
  }
  EXPECT_EQ(cache.made(), widths.size());
  EXPECT_EQ(cache.blurred(), 2u);  // the first glass on its own, then one region for the rest
}

INSTANTIATE_TEST_SUITE_P(Scales, MovingCapsule,
                         ::testing::Values(Capsule{1, 8}, Capsule{2, 8}, Capsule{1, 22}, Capsule{2, 22},
                                           Capsule{1.25f, 5.5f}));

TEST(GlassCache, AGlassLeavingItsRegionGetsANewOne) {
  const core::Bitmap picture = textured_picture(600, 200);
  const auto source = [&](const core::IntRect& area) { return cut_backdrop(picture, area); };
  GlassCache cache;
  const GlassLook look{tint, 8, 10};
  (void)cache.get({1, {200, 50, 100, 40}, look}, source);  // on its own
  (void)cache.get({1, {190, 50, 120, 40}, look}, source);  // it moves: a region
  (void)cache.get({1, {140, 50, 220, 40}, look}, source);  // within the room to move
  EXPECT_EQ(cache.blurred(), 2u);
  (void)cache.get({1, {100, 50, 400, 40}, look}, source);  // grown past it
  EXPECT_EQ(cache.blurred(), 3u);
  EXPECT_EQ(cache.regions(), 2u);
  // Another blur or backdrop starts over on its own.
  (void)cache.get({1, {200, 50, 100, 40}, {tint, 9, 10}}, source);
  (void)cache.get({2, {200, 50, 100, 40}, look}, source);
  EXPECT_EQ(cache.blurred(), 5u);
  EXPECT_EQ(cache.regions(), 2u);
}

TEST(GlassCache, RegionsOfBackdropsNoLongerDrawnGo) {
  const core::Bitmap picture = textured_picture(300, 200);
  const auto source = [&](const core::IntRect& area) { return cut_backdrop(picture, area); };
  GlassCache cache(4);
  const GlassLook look{tint, 8, 10};
  for (std::uint64_t revision = 1; revision <= 10; ++revision) {
    (void)cache.get({revision, {20, 20, 100, 40}, look}, source);
    (void)cache.get({revision, {22, 20, 100, 40}, look}, source);
    EXPECT_LE(cache.regions(), 4u);
  }
  // A still window asks many frames for the same glass; an old backdrop's region then goes
  // with the next blur.
  for (int frame = 0; frame < 100; ++frame) (void)cache.get({10, {20, 20, 100, 40}, look}, source);
  (void)cache.get({11, {20, 20, 100, 40}, look}, source);
  (void)cache.get({11, {22, 20, 100, 40}, look}, source);
  EXPECT_EQ(cache.regions(), 1u);
}

TEST(GlassCache, PastThePictureTheRegionIsCutOffExactly) {
  const core::Bitmap picture = textured_picture(200, 120);
  const core::IntRect extent{0, 0, 200, 120};
  std::vector<core::IntRect> asked;
  const auto source = [&](const core::IntRect& area) {
    asked.push_back(area);
    return cut_backdrop(picture, area);
  };
  GlassCache cache;
  const GlassLook look{tint, 6, 8};
  const std::uint32_t margin = glass_margin(look);
  for (const core::IntRect rect : {core::IntRect{0, 0, 80, 30}, {-10, -4, 90, 40}, {130, 95, 80, 30}}) {
    const auto glass = cache.get({1, rect, look}, source, extent);
    const core::Bitmap alone =
        make_glass(cut_backdrop(picture, core::inflate_rect(rect, static_cast<std::int32_t>(margin))), margin, look);
    EXPECT_EQ(largest_difference(glass->pixels, alone), 0);
  }
  // Room to move, but never more than the margin past the picture.
  ASSERT_GE(asked.size(), 2u);
  EXPECT_EQ(asked[0], (core::IntRect{-9, -9, 98, 48}));    // the first glass, on its own
  EXPECT_EQ(asked[1], (core::IntRect{-10, -9, 163, 118}));  // then a region for the one that moved
}

TEST(GlassCache, TintsThatChangeOrComeBackGiveTheSameGlass) {
  const core::Bitmap picture = textured_picture(500, 160);
  const auto source = [&](const core::IntRect& area) { return cut_backdrop(picture, area); };
  const Rgba other{0.9f, 0.8f, 0.7f, 0.25f};
  const Rgba third{0.1f, 0.5f, 0.9f, 0.6f};
  GlassCache cache;
  std::uint32_t width = 300;
  // Settled, fading, alternating and settling again.
  for (const Rgba& color : {tint, tint, other, third, other, other, other, tint, third, tint, third, third}) {
    const GlassLook look{color, 10, 12};
    const core::IntRect rect{100, 20, width++, 40};
    const std::uint32_t margin = glass_margin(look);
    const auto glass = cache.get({1, rect, look}, source);
    const core::Bitmap alone =
        make_glass(source(core::inflate_rect(rect, static_cast<std::int32_t>(margin))), margin, look);
    EXPECT_LE(largest_difference(glass->pixels, alone), 2) << "width " << rect.width;
  }
  EXPECT_EQ(cache.blurred(), 2u);
}

TEST(GlassCache, GlassHeldElsewhereKeepsItsPixels) {
  const core::Bitmap picture = textured_picture(500, 160);
  const auto source = [&](const core::IntRect& area) { return cut_backdrop(picture, area); };
  GlassCache cache(4);
  const GlassLook look{tint, 10, 12};
  std::vector<std::shared_ptr<const PixelImage>> held;
  std::vector<core::Bitmap> copies;
  for (std::uint32_t width = 300; width < 320; ++width) {
    held.push_back(cache.get({1, {100, 20, width, 40}, look}, source));
    copies.push_back(held.back()->pixels);
    // Glasses nobody holds may lend their memory to the next ones.
    (void)cache.get({1, {90, 20, width + 50, 40}, look}, source);
  }
  for (std::size_t i = 0; i < held.size(); ++i) EXPECT_EQ(held[i]->pixels, copies[i]) << i;
}

}  // namespace
}  // namespace nesk::ui
