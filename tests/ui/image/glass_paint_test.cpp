/*
 * Checks that paint_glass turns a box, a corner radius, glass parameters and a backdrop snapshot
 * into one GlassCommand. It also checks that nothing is added when the backdrop has no pixels or
 * the box has no area. The grey helper supplies a uniform backdrop.
 */
#include "ui/image/glass_paint.h"

#include <gtest/gtest.h>

#include <memory>
#include <variant>

namespace nesk::ui {
namespace {

std::shared_ptr<const core::Bitmap> grey(std::uint32_t width, std::uint32_t height) {
  auto bitmap = std::make_shared<core::Bitmap>();
  bitmap->width = width;
  bitmap->height = height;
  // Four bytes per pixel, all set to 128. Widening width to size_t before multiplying keeps the
  // product out of 32-bit arithmetic.
  bitmap->pixels.assign(std::size_t{width} * height * 4, 128);
  return bitmap;
}

TEST(GlassPaint, AddsTheGlassWithItsRadiusCapped) {
  const GlassParams params{Rgba{0, 0, 0, 0.5f}, 12, {}};
  const GlassBackdrop backdrop{grey(50, 50), 3, 4, 9};
  DisplayList list;
  paint_glass({10, 20, 40, 30}, 100, params, backdrop, list);
  ASSERT_EQ(list.size(), 1u);
  const auto* glass = std::get_if<GlassCommand>(&list[0]);
  ASSERT_NE(glass, nullptr);
  EXPECT_EQ(glass->bounds, (Rect{10, 20, 40, 30}));
  EXPECT_EQ(glass->corner_radius, 15);  // half the short side
  EXPECT_EQ(glass->params, params);
  EXPECT_EQ(glass->backdrop.pixels, backdrop.pixels);
  EXPECT_EQ(glass->backdrop.x, 3);
  EXPECT_EQ(glass->backdrop.y, 4);
  EXPECT_EQ(glass->backdrop.revision, 9u);
}

TEST(GlassPaint, NothingWithoutABackdropOrABox) {
  DisplayList list;
  paint_glass({0, 0, 10, 10}, 2, {}, {}, list);
  // A zero-size bitmap counts as no backdrop, just like the default-constructed one above it.
  paint_glass({0, 0, 10, 10}, 2, {}, {std::make_shared<core::Bitmap>(), 0, 0, 1}, list);
  paint_glass({0, 0, 0, 10}, 2, {}, {grey(4, 4), 0, 0, 1}, list);
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace nesk::ui
