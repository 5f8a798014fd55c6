/*
 * Checks the geometry helpers with tables of expected results. The helpers build integer
 * rectangles from corners and float points and intersect, join and inflate them. They measure
 * distance, and clamp, square or snap a dragged point inside a bounding rectangle. blend_pixel
 * composites a colour over an RGBA pixel. Rectangles are x, y, width and height, with a signed
 * 32-bit origin and an unsigned extent. The expected values pin down rounding, saturation at the
 * integer limits and the handling of NaN and infinities.
 */
#include "core/document/geometry.h"

#include <gtest/gtest.h>

#include "support/document_print.h"
#include "support/number_edges.h"

namespace nesk::core {
namespace {

struct RectCase {
  const char* name;
  IntRect got;
  IntRect expected;
};

TEST(RectOperations, Table) {
  // In "floor of minima", x spans floor(1.0) to ceil(3.2), 1 to 4, and y spans floor(5.9) to
  // ceil(5.9), 5 to 6, giving {1, 5, 3, 1}.
  const RectCase cases[] = {
      {"corners: second corner left gives empty, origin kept", rect_from_corners(10, 10, 5, 20), {10, 10, 0, 10}},
      {"corners: extent past i32 range", rect_from_corners(I32_MIN, 0, I32_MAX, 1), {I32_MIN, 0, U32_MAX, 1}},
      {"points: floor of minima, ceiling of maxima", rect_from_points(3.2f, 5.9f, 1.0f, 5.9f), {1, 5, 3, 1}},
      {"points: equal integer y gives height 0", rect_from_points(1, 2, 4, 2), {1, 2, 3, 0}},
      {"points: negative coordinates floor downward", rect_from_points(-0.5f, -1.5f, 0.5f, -1.0f), {-1, -2, 2, 1}},
      {"points: NaN operand ignored", rect_from_points(NaN, NaN, 5.5f, 3.0f), {5, 3, 1, 0}},
      {"points: all NaN", rect_from_points(NaN, NaN, NaN, NaN), {0, 0, 0, 0}},
      {"points: saturate at both ends", rect_from_points(-Inf, 0, 1e30f, 1), {I32_MIN, 0, U32_MAX, 1}},
      {"intersect: overlap", intersect_rect({0, 0, 10, 10}, {5, -5, 10, 10}), {5, 0, 5, 5}},
      {"intersect: disjoint keeps larger origin", intersect_rect({0, 0, 10, 10}, {20, 20, 5, 5}), {20, 20, 0, 0}},
      {"intersect: touching edges is empty", intersect_rect({0, 0, 10, 10}, {10, 0, 5, 5}), {10, 0, 0, 5}},
      {"union: bounding box", union_rect({0, 0, 10, 10}, {20, -5, 5, 5}), {0, -5, 25, 15}},
      {"union: empty first gives second exactly", union_rect({-100, -100, 0, 50}, {3, 4, 5, 6}), {3, 4, 5, 6}},
      {"union: empty second gives first exactly", union_rect({3, 4, 5, 6}, {900, 900, 7, 0}), {3, 4, 5, 6}},
      {"union: two empty gives the second", union_rect({1, 1, 0, 0}, {2, 2, 5, 0}), {2, 2, 5, 0}},
      {"inflate: grows", inflate_rect({5, 5, 2, 2}, 3), {2, 2, 8, 8}},
      {"inflate: shrinks to empty, never negative", inflate_rect({5, 5, 2, 2}, -2), {7, 7, 0, 0}},
      {"inflate: origin saturates", inflate_rect({I32_MAX, I32_MIN, 10, 10}, -5), {I32_MAX, I32_MIN + 5, 0, 0}},
      {"inflate: extent saturates", inflate_rect({0, 0, U32_MAX, 1}, 1), {-1, -1, U32_MAX, 3}},
  };
  for (const RectCase& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
}

TEST(Distance, DoesNotOverflow) {
  EXPECT_FLOAT_EQ(distance(0, 0, 3, 4), 5.0f);
  // Squaring 3e30 and 4e30 gives a sum near 2.5e61, far beyond float range, so distance must get
  // 5e30 without forming those squares.
  EXPECT_FLOAT_EQ(distance(0, 0, 3e30f, 4e30f), 5e30f);
}

struct PointCase {
  const char* name;
  Point got;
  Point expected;
};

TEST(PointOperations, Table) {
  const IntRect box{0, 0, 100, 100};
  // Here clamp_point limits x to [x, x + width] and y likewise, ends included. In the first square
  // case the pointer is 5 right and 20 down of (90, 10), but only 10 pixels remain to the right,
  // so the side is 10 and the corner is (100, 20). In "diagonal up-left", dx -10 and dy -12 give a
  // side of 11, landing on (39, 39).
  const PointCase cases[] = {
      {"clamp: far edges inclusive", clamp_point({0, 0, 100, 40}, -3, 50), {0, 40}},
      {"clamp: inside unchanged", clamp_point({0, 0, 100, 40}, 12.5f, 7.25f), {12.5f, 7.25f}},
      {"clamp: infinities", clamp_point({10, 20, 100, 40}, Inf, -Inf), {110, 20}},
      // A NaN coordinate must not escape into pixel coordinates: it lands on the near edge.
      {"clamp: NaN lands on left and top", clamp_point({10, 20, 100, 40}, NaN, NaN), {10, 20}},
      {"clamp: empty bounds", clamp_point({10, 20, 0, 0}, 50, 50), {10, 20}},

      {"square: limited by room to the right", constrain_square(box, 90, 10, 95, 30), {100, 20}},
      {"square: side rounded half away", constrain_square(box, 0, 0, 2.5f, 1), {3, 3}},
      {"square: toward the pointer's quadrant", constrain_square(box, 50, 50, 40, 70), {30, 70}},
      {"square: on right edge, dx 0, grows left", constrain_square(box, 100, 50, 100, 70), {80, 70}},
      {"square: on right edge, pointer left, grows left", constrain_square(box, 100, 50, 90, 70), {80, 70}},
      {"square: on left edge, dx 0, grows right", constrain_square(box, 0, 50, 0, 70), {20, 70}},
      {"square: on bottom edge, dy 0, grows up", constrain_square(box, 50, 100, 70, 100), {70, 80}},
      {"square: start outside never goes negative", constrain_square(box, 110, 50, 120, 60), {110, 50}},

      {"snap: shallow is horizontal", snap_45(box, 0, 0, 10, 4), {10, 0}},
      {"snap: diagonal", snap_45(box, 0, 0, 10, 5), {7.5f, 7.5f}},
      {"snap: steep is vertical", snap_45(box, 0, 0, 4, 10), {0, 10}},
      {"snap: no movement is horizontal", snap_45(box, 30, 40, 30, 40), {30, 40}},
      {"snap: horizontal clamped", snap_45(box, 50, 50, 150, 52), {100, 50}},
      {"snap: diagonal up-left", snap_45(box, 50, 50, 40, 38), {39, 39}},
      {"snap: diagonal near corner shortens both legs", snap_45(box, 90, 90, 110, 105), {100, 100}},
  };
  for (const PointCase& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
}

// Pointer input can turn NaN (a zero zoom); the constraints must still answer inside the bounds.
TEST(PointOperations, NaNPointerStaysInside) {
  const IntRect box{0, 0, 100, 100};
  for (const Point p : {constrain_square(box, 10, 10, NaN, NaN), snap_45(box, 10, 10, NaN, 20),
                        snap_45(box, 10, 10, NaN, NaN), clamp_point(box, NaN, 5)}) {
    // Each result must lie in [0, 100] on both axes even though the pointer is NaN.
    EXPECT_TRUE(p.x >= 0 && p.x <= 100 && p.y >= 0 && p.y <= 100) << ::testing::PrintToString(p);
  }
}

TEST(BlendPixel, OpaqueDestinationStaysOpaque) {
  for (int sa = 1; sa < 255; ++sa) {
    std::uint8_t pixel[4] = {10, 200, 30, 255};
    // With the destination opaque, every partial source alpha from 1 to 254 must leave alpha at
    // exactly 255.
    blend_pixel(pixel, 250, 0, 128, static_cast<std::uint8_t>(sa));
    ASSERT_EQ(pixel[3], 255) << "source alpha " << sa;
  }
}

TEST(BlendPixel, TransparentAndOpaqueSources) {
  std::uint8_t pixel[4] = {1, 2, 3, 4};
  // Alpha 0 leaves the pixel untouched; the 255 call below replaces all four bytes.
  blend_pixel(pixel, 9, 9, 9, 0);
  EXPECT_EQ((std::vector<int>{pixel[0], pixel[1], pixel[2], pixel[3]}), (std::vector<int>{1, 2, 3, 4}));
  blend_pixel(pixel, 9, 8, 7, 255);
  EXPECT_EQ((std::vector<int>{pixel[0], pixel[1], pixel[2], pixel[3]}), (std::vector<int>{9, 8, 7, 255}));
}

TEST(BlendPixel, OverTransparentKeepsSourceColour) {
  std::uint8_t pixel[4] = {0, 0, 0, 0};
  // Over a fully transparent pixel the result takes the source alpha, and its colour stays within
  // one step of the source.
  blend_pixel(pixel, 200, 100, 50, 128);
  EXPECT_EQ(pixel[3], 128);
  EXPECT_NEAR(pixel[0], 200, 1);
  EXPECT_NEAR(pixel[1], 100, 1);
  EXPECT_NEAR(pixel[2], 50, 1);
}

}  // namespace
}  // namespace nesk::core
