#include <gtest/gtest.h>

#include "core/document/blur.h"
#include "core/document/pixelate.h"
#include "support/pictures.h"

namespace nesk::core {
namespace {

Bitmap filled(std::uint32_t width, std::uint32_t height, std::array<std::uint8_t, 4> colour) {
  Bitmap bitmap{width, height, {}};
  for (size_t i = 0; i < size_t{width} * height; ++i) bitmap.pixels.insert(bitmap.pixels.end(), colour.begin(), colour.end());
  return bitmap;
}

const std::uint8_t* pixel(const Bitmap& bitmap, std::uint32_t x, std::uint32_t y) {
  return &bitmap.pixels[(size_t{y} * bitmap.width + x) * 4];
}

TEST(GaussianBlur, BoxWidthsApproximateTheGaussian) {
  const struct {
    float sigma;
    std::array<int, 3> widths;
  } cases[] = {{1, {1, 1, 3}}, {2, {3, 3, 5}}, {5, {9, 9, 11}}, {40, {79, 79, 81}}};
  for (const auto& c : cases) EXPECT_EQ(box_blur_widths(c.sigma), c.widths) << c.sigma;
}

TEST(GaussianBlur, FlatPictureStaysFlat) {
  Bitmap bitmap = filled(13, 7, {10, 200, 30, 128});
  const Bitmap before = bitmap;
  gaussian_blur(bitmap, 6);
  EXPECT_EQ(bitmap, before);
}

TEST(GaussianBlur, SpreadsAPointSymmetrically) {
  Bitmap bitmap = filled(31, 31, {0, 0, 0, 0});
  std::uint8_t* centre = bitmap.pixels.data() + (15 * 31 + 15) * 4;
  std::fill_n(centre, 4, 255);
  gaussian_blur(bitmap, 1);
  // Three passes of 3-pixel boxes: the centre keeps (7/27)^2 of the energy, rounded per pass.
  EXPECT_GT(pixel(bitmap, 15, 15)[0], 0);
  EXPECT_LT(pixel(bitmap, 15, 15)[0], 255);
  for (std::uint32_t d = 1; d <= 4; ++d) {
    EXPECT_EQ(pixel(bitmap, 15 + d, 15)[0], pixel(bitmap, 15 - d, 15)[0]) << d;
    EXPECT_EQ(pixel(bitmap, 15, 15 + d)[3], pixel(bitmap, 15 + d, 15)[3]) << d;
  }
  EXPECT_EQ(pixel(bitmap, 15 + 4, 15)[0], 0) << "three radius-1 boxes reach three pixels";
}

TEST(GaussianBlur, EdgePixelsRepeatBeyondTheBorder) {
  // A picture black on the left half, white on the right: the outer columns only see their own
  // colour repeated, so they keep it.
  Bitmap bitmap = filled(40, 1, {0, 0, 0, 255});
  for (std::uint32_t x = 20; x < 40; ++x) std::fill_n(bitmap.pixels.data() + x * 4, 3, 255);
  gaussian_blur(bitmap, 2);
  EXPECT_EQ(pixel(bitmap, 0, 0)[0], 0);
  EXPECT_EQ(pixel(bitmap, 39, 0)[0], 255);
  EXPECT_GT(pixel(bitmap, 20, 0)[0], pixel(bitmap, 19, 0)[0]);
}

TEST(Pixelate, AveragesBlocksOnTheAnchoredGrid) {
  Bitmap canvas = testing::noisy_picture(10, 6);
  const Bitmap before = canvas;
  const IntRect canvas_rect{100, 50, 10, 6};
  // Grid anchored at x = 101, y = 48 with 4-pixel blocks; only x 101..108, y 50..55 is touched.
  pixelate(canvas, canvas_rect, {101, 50, 8, 6}, 101, 48, 4);
  // The first block row is cut by the target: y 50..51 of the block 48..51.
  auto average = [&](std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1, int c) {
    std::uint32_t sum = 0;
    for (std::uint32_t y = y0; y < y1; ++y)
      for (std::uint32_t x = x0; x < x1; ++x) sum += pixel(before, x, y)[c];
    return sum / ((x1 - x0) * (y1 - y0));
  };
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(pixel(canvas, 1, 0)[c], average(1, 0, 5, 2, c));
    EXPECT_EQ(pixel(canvas, 4, 1)[c], average(1, 0, 5, 2, c));
    EXPECT_EQ(pixel(canvas, 5, 2)[c], average(5, 2, 9, 6, c));
    EXPECT_EQ(pixel(canvas, 0, 3)[c], pixel(before, 0, 3)[c]) << "outside the target";
    EXPECT_EQ(pixel(canvas, 9, 3)[c], pixel(before, 9, 3)[c]) << "outside the target";
  }
}

TEST(Pixelate, GridMovesWithTheAnchor) {
  const Bitmap source = testing::noisy_picture(24, 8);
  Bitmap a = source, b = source;
  pixelate(a, {0, 0, 24, 8}, {0, 0, 24, 8}, 0, 0, 4);
  pixelate(b, {0, 0, 24, 8}, {0, 0, 24, 8}, 2, 0, 4);
  EXPECT_NE(a, b);
  Bitmap c = source;
  pixelate(c, {0, 0, 24, 8}, {0, 0, 24, 8}, -8, -4, 4);
  EXPECT_EQ(a, c) << "anchors a whole number of blocks apart give the same grid";
}

}  // namespace
}  // namespace nesk::core
