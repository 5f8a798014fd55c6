/*
 * Checks that paint_image emits one ImageCommand placed by the image fit, with corner radii capped
 * by the placed bounds. Nothing is emitted for an empty bitmap or an empty box.
 */
#include "ui/image/image_paint.h"

#include <gtest/gtest.h>

#include <variant>

namespace nesk::ui {
namespace {

TEST(ImagePaint, FitsTheImageAndCapsItsRadii) {
  auto pixels = std::make_shared<core::Bitmap>();
  pixels->width = 200;
  pixels->height = 100;
  pixels->pixels.assign(200 * 100 * 4, 0);
  DisplayList list;
  // Contain places the 200 by 100 image at 100 by 50, so the radius 40 is capped at 25 by the
  // placed bounds, not by the 100 by 100 box.
  paint_image(7, pixels, {10, 20, 100, 100}, ImageFit::Contain, Corners::all(40), list);
  ASSERT_EQ(list.size(), 1u);
  const auto* image = std::get_if<ImageCommand>(&list[0]);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->id, 7u);
  EXPECT_EQ(image->pixels, pixels);
  EXPECT_EQ(image->bounds, (Rect{10, 45, 100, 50}));
  EXPECT_EQ(image->source, (Rect{0, 0, 200, 100}));
  EXPECT_EQ(image->radii, Corners::all(25));  // half the short side
}

TEST(ImagePaint, NothingForAnEmptyImageOrBox) {
  DisplayList list;
  paint_image(1, std::make_shared<core::Bitmap>(), {0, 0, 10, 10}, ImageFit::Cover, {}, list);
  auto pixels = std::make_shared<core::Bitmap>();
  pixels->width = pixels->height = 1;
  pixels->pixels.assign(4, 0);
  paint_image(2, pixels, {0, 0, 0, 10}, ImageFit::Cover, {}, list);
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace nesk::ui
