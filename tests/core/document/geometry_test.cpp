#include "core/document/geometry.h"

#include <gtest/gtest.h>

namespace nesk::core {
namespace {

TEST(BlendPixel, OpaqueDestinationStaysOpaque) {
  for (int sa = 1; sa < 255; ++sa) {
    std::uint8_t pixel[4] = {10, 200, 30, 255};
    blend_pixel(pixel, 250, 0, 128, static_cast<std::uint8_t>(sa));
    ASSERT_EQ(pixel[3], 255) << "source alpha " << sa;
  }
}

TEST(BlendPixel, TransparentAndOpaqueSources) {
  std::uint8_t pixel[4] = {1, 2, 3, 4};
  blend_pixel(pixel, 9, 9, 9, 0);
  EXPECT_EQ((std::vector<int>{pixel[0], pixel[1], pixel[2], pixel[3]}), (std::vector<int>{1, 2, 3, 4}));
  blend_pixel(pixel, 9, 8, 7, 255);
  EXPECT_EQ((std::vector<int>{pixel[0], pixel[1], pixel[2], pixel[3]}), (std::vector<int>{9, 8, 7, 255}));
}

TEST(BlendPixel, OverTransparentKeepsSourceColour) {
  std::uint8_t pixel[4] = {0, 0, 0, 0};
  blend_pixel(pixel, 200, 100, 50, 128);
  EXPECT_EQ(pixel[3], 128);
  EXPECT_NEAR(pixel[0], 200, 1);
  EXPECT_NEAR(pixel[1], 100, 1);
  EXPECT_NEAR(pixel[2], 50, 1);
}

}  // namespace
}  // namespace nesk::core
