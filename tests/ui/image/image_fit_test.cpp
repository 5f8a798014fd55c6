/*
 * Checks how fit_image maps an image into a box for each ImageFit, and how pixel_exact_rect snaps
 * an image to the device pixel grid at a given scale.
 */
#include "ui/image/image_fit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nesk::ui {
namespace {

TEST(ImageFit, ContainCoverAndStretch) {
  // A 200 by 100 image goes into a 100 by 100 box. Contain halves it to 100 by 50 and centres it
  // at y = 20 + 25 = 45. Cover keeps scale 1 on the height and crops the middle 100 columns,
  // starting at x = 50.
  const Size wide{200, 100};
  const Rect box{10, 20, 100, 100};
  struct Case {
    ImageFit fit;
    ImagePlacement expected;
  } cases[] = {
      {ImageFit::Contain, {{0, 0, 200, 100}, {10, 45, 100, 50}}},
      {ImageFit::Cover, {{50, 0, 100, 100}, {10, 20, 100, 100}}},
      {ImageFit::Stretch, {{0, 0, 200, 100}, {10, 20, 100, 100}}},
  };
  for (const Case& c : cases) EXPECT_EQ(fit_image(wide, box, c.fit), c.expected) << static_cast<int>(c.fit);
  EXPECT_EQ(fit_image({0, 0}, box, ImageFit::Cover).destination, box);
}

TEST(ImageFit, PixelExactRectsMapOneImagePixelToOneDevicePixel) {
  struct Case {
    Point origin;
    float scale;
    Rect expected;
  } cases[] = {
      {{10.3f, 4}, 1, {10, 4, 64, 32}},
      {{10.3f, 4}, 1.25f, {10.4f, 4, 51.2f, 25.6f}},  // 13 device pixels in; 64 by 32 device pixels
      {{3, 3}, 2, {3, 3, 32, 16}},
  };
  for (const Case& c : cases) {
    // The origin is rounded to the nearest device pixel: 10.3 at scale 1 gives 10. At scale 1.25
    // it gives 12.875, rounded to 13, which is 10.4 logical. The size is divided by the scale.
    const Rect r = pixel_exact_rect(c.origin, {64, 32}, c.scale);
    EXPECT_FLOAT_EQ(r.x, c.expected.x);
    EXPECT_FLOAT_EQ(r.y, c.expected.y);
    EXPECT_FLOAT_EQ(r.width * c.scale, 64);
    EXPECT_FLOAT_EQ(r.height * c.scale, 32);
    EXPECT_FLOAT_EQ(r.x * c.scale, std::round(r.x * c.scale));
  }
}

}  // namespace
}  // namespace nesk::ui
