#include "ui/image/glass_region.h"

#include <gtest/gtest.h>

namespace nesk::ui {
namespace {

TEST(GlassRegion, NeededAreaIsTheRectangleGrownByTheMargin) {
  EXPECT_EQ(glass_needed_area({10, 20, 40, 30}, 6, std::nullopt), (core::IntRect{4, 14, 52, 42}));
  EXPECT_EQ(glass_needed_area({10, 20, 40, 30}, 0, std::nullopt), (core::IntRect{10, 20, 40, 30}));
}

TEST(GlassRegion, RoomToMoveIsHalfTheSizeAndAtLeast64) {
  EXPECT_EQ(glass_region_area({10, 20, 40, 30}, 6, std::nullopt), (core::IntRect{-60, -50, 180, 170}));
  EXPECT_EQ(glass_region_area({100, 50, 720, 200}, 10, std::nullopt), (core::IntRect{-270, -60, 1460, 420}));
}

TEST(GlassRegion, CutOffAMarginPastThePicture) {
  const core::IntRect picture{0, 0, 1000, 300};
  // Near the top left: no more than the margin beyond the picture.
  EXPECT_EQ(glass_needed_area({2, 3, 100, 52}, 9, picture), (core::IntRect{-7, -6, 118, 70}));
  EXPECT_EQ(glass_region_area({2, 3, 100, 52}, 9, picture), (core::IntRect{-9, -9, 184, 137}));
  // Near the bottom right likewise.
  EXPECT_EQ(glass_region_area({900, 240, 98, 58}, 9, picture), (core::IntRect{827, 167, 182, 142}));
  // A glass reaching past the picture keeps all of itself.
  EXPECT_EQ(glass_needed_area({-30, 280, 50, 40}, 5, picture), (core::IntRect{-30, 275, 55, 45}));
  // An empty picture cuts nothing off.
  EXPECT_EQ(glass_needed_area({10, 20, 40, 30}, 6, core::IntRect{}), (core::IntRect{4, 14, 52, 42}));
}

TEST(GlassRegion, Holds) {
  EXPECT_TRUE(rect_holds({0, 0, 10, 10}, {0, 0, 10, 10}));
  EXPECT_TRUE(rect_holds({0, 0, 10, 10}, {2, 3, 4, 5}));
  EXPECT_FALSE(rect_holds({0, 0, 10, 10}, {-1, 0, 4, 4}));
  EXPECT_FALSE(rect_holds({0, 0, 10, 10}, {8, 8, 3, 2}));
  EXPECT_TRUE(rect_holds({0, 0, 10, 10}, {50, 50, 0, 0}));
}

}  // namespace
}  // namespace nesk::ui
