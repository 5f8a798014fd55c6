/*
 * Tests the picture filters on RGBA bitmaps of four bytes per pixel, stored row by row.
 * gaussian_blur must match reference_blur exactly, byte for byte: three box sizes from
 * box_blur_widths, each run horizontally then vertically. gaussian_blur_area must write only the
 * needed part of an area, with the same result as blurring that area as a picture of its own. The
 * tests also check blur_margin's table and pixelate's block averages on a grid fixed by an anchor
 * point.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/document/blur.h"
#include "core/document/pixelate.h"
#include "support/pictures.h"

namespace nesk::core {
namespace {

// Repeats the colour width * height times; size_t{width} widens the product before multiplying.
Bitmap filled(std::uint32_t width, std::uint32_t height, std::array<std::uint8_t, 4> colour) {
  Bitmap bitmap{width, height, {}};
  for (size_t i = 0; i < size_t{width} * height; ++i) bitmap.pixels.insert(bitmap.pixels.end(), colour.begin(), colour.end());
  return bitmap;
}

const std::uint8_t* pixel(const Bitmap& bitmap, std::uint32_t x, std::uint32_t y) {
  // Byte offset (y * width + x) * 4 of the pixel's first channel.
  return &bitmap.pixels[(size_t{y} * bitmap.width + x) * 4];
}

TEST(GaussianBlur, BoxWidthsApproximateTheGaussian) {
  const struct {
    float sigma;
    std::array<int, 3> widths;
  } cases[] = {{1, {1, 1, 3}}, {2, {3, 3, 5}}, {5, {9, 9, 11}}, {40, {79, 79, 81}}};
  for (const auto& c : cases) EXPECT_EQ(box_blur_widths(c.sigma), c.widths) << c.sigma;
}

// The blur exactly as defined, one pass at a time: float averages of 2r + 1 edge-clamped
// pixels, each rounded half away from zero before the next pass reads it.
Bitmap reference_blur(Bitmap image, float sigma) {
  const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
  for (int width : box_blur_widths(sigma)) {
    // Each width becomes an odd radius: width 1 gives 0, bumped to 1; width 3 gives 1; width 5
    // gives 2, bumped to 3; width 9 gives 4, bumped to 5.
    int r = (width - 1) / 2;
    if (r % 2 == 0) ++r;
    for (int vertical = 0; vertical < 2; ++vertical) {
      // The pass reads from a copy, so each average sees only the previous pass's pixels and none
      // written in this one.
      const Bitmap in = image;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          for (int c = 0; c < 4; ++c) {
            float sum = 0;
            for (int k = -r; k <= r; ++k) {
              const int sx = vertical ? x : std::clamp(x + k, 0, w - 1);
              const int sy = vertical ? std::clamp(y + k, 0, h - 1) : y;
              sum += in.pixels[(std::size_t(sy) * w + sx) * 4 + c];
            }
            image.pixels[(std::size_t(y) * w + x) * 4 + c] =
                static_cast<std::uint8_t>(std::floor(sum / float(2 * r + 1) + 0.5f));
          }
        }
      }
    }
  }
  return image;
}

TEST(GaussianBlur, MatchesThePlainDefinitionExactly) {
  const struct {
    std::uint32_t width, height;
    float sigma;
  } cases[] = {{1, 1, 3}, {7, 3, 1}, {40, 31, 2.5f}, {23, 64, 7}, {97, 90, 40}, {5, 120, 40}};
  for (const auto& c : cases) {
    Bitmap fast = testing::noisy_picture(c.width, c.height);
    const Bitmap expected = reference_blur(fast, c.sigma);
    gaussian_blur(fast, c.sigma);
    EXPECT_EQ(fast, expected) << c.width << "x" << c.height << " sigma " << c.sigma;
  }
}

TEST(GaussianBlur, AnAreaBlursOnlyTheNeededPixelsAndThoseExactly) {
  // The area is blurred as a picture of its own; only `needed` is written.
  const Bitmap picture = testing::noisy_picture(150, 120);
  // The area covers x 10..139 and y 20..109 of the 150 x 120 picture.
  const IntRect area{10, 20, 130, 90};
  Bitmap alone{area.width, area.height, {}};
  for (std::uint32_t y = 0; y < area.height; ++y) {
    const auto* row = &picture.pixels[((area.y + y) * std::size_t{picture.width} + area.x) * 4];
    alone.pixels.insert(alone.pixels.end(), row, row + area.width * 4);
  }
  const struct {
    IntRect needed;
    float sigma;
  } cases[] = {{{10, 20, 130, 90}, 6}, {{50, 40, 16, 16}, 11}, {{10, 20, 3, 90}, 40},
               {{130, 100, 10, 10}, 2}, {{0, 0, 20, 25}, 4}, {{200, 0, 5, 5}, 4}};
  for (const auto& c : cases) {
    Bitmap blurred = picture;
    gaussian_blur_area(blurred, area, c.needed, c.sigma);
    Bitmap expected = alone;
    gaussian_blur(expected, c.sigma);
    // Only pixels in both needed and area may change; every other pixel must keep its original
    // bytes.
    const IntRect written = intersect_rect(c.needed, area);
    for (std::uint32_t y = 0; y < picture.height; ++y) {
      for (std::uint32_t x = 0; x < picture.width; ++x) {
        const bool inside = x >= std::uint32_t(written.x) && x < written.x + written.width &&
                            y >= std::uint32_t(written.y) && y < written.y + written.height;
        const std::uint8_t* want = inside ? pixel(expected, x - area.x, y - area.y) : pixel(picture, x, y);
        ASSERT_TRUE(std::equal(want, want + 4, pixel(blurred, x, y)))
            << x << "," << y << " needed " << c.needed.x << "," << c.needed.y << " sigma " << c.sigma;
      }
    }
  }
}

TEST(GaussianBlur, MarginCoversTheClampedSigma) {
  const struct {
    float size;
    std::int32_t margin;
  } cases[] = {{0, 6}, {-3, 6}, {0.2f, 6}, {1, 6}, {2.5f, 12}, {40, 162}, {96, 162}, {NAN, 162}};
  for (const auto& c : cases) EXPECT_EQ(blur_margin(c.size), c.margin) << c.size;
}

TEST(GaussianBlur, FlatPictureStaysFlat) {
  // Every average of equal values is that value, so each channel, alpha included, keeps its value.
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
  // Compared with the centre, matching pixels left and right share a value, and so do pixels below
  // and to the right.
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
  // Only the colour bytes of columns 20..39 become 255; alpha is already 255 everywhere.
  for (std::uint32_t x = 20; x < 40; ++x) std::fill_n(bitmap.pixels.data() + x * 4, 3, 255);
  gaussian_blur(bitmap, 2);
  EXPECT_EQ(pixel(bitmap, 0, 0)[0], 0);
  EXPECT_EQ(pixel(bitmap, 39, 0)[0], 255);
  // The step between the halves becomes a ramp, brighter on the white side of the border.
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
    // Integer division truncates, so pixelate's block average must also truncate.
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
  // Moving the anchor by 2, half a block, changes which pixels share a block.
  EXPECT_NE(a, b);
  Bitmap c = source;
  pixelate(c, {0, 0, 24, 8}, {0, 0, 24, 8}, -8, -4, 4);
  // Shifts of -8 and -4 are whole numbers of 4-pixel blocks.
  EXPECT_EQ(a, c) << "anchors a whole number of blocks apart give the same grid";
}

}  // namespace
}  // namespace nesk::core
