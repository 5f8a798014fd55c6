#include "core/document/render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/document/shape_painting.h"
#include "core/document/text.h"
#include "support/document_print.h"
#include "support/pictures.h"

namespace nesk::core {
namespace {

Annotation box(Tool kind, float x0, float y0, float x1, float y1, float size) {
  Annotation a = new_annotation(kind, x0, y0, size, Rgb{200, 40, 10});
  a.x1 = x1;
  a.y1 = y1;
  return a;
}

class Render : public ::testing::Test {
 protected:
  Render() {
    document.image = std::make_shared<const Bitmap>(testing::noisy_picture(300, 200));
    document.crop = {0, 0, 300, 200};
  }

  // The same area rendered as tiles of `tile` pixels, put back together.
  Bitmap render_tiled(IntRect area, std::uint32_t tile) const {
    Bitmap whole{area.width, area.height, std::vector<std::uint8_t>(std::size_t{area.width} * area.height * 4)};
    for (std::uint32_t ty = 0; ty < area.height; ty += tile) {
      for (std::uint32_t tx = 0; tx < area.width; tx += tile) {
        const IntRect part{area.x + std::int32_t(tx), area.y + std::int32_t(ty), std::min(tile, area.width - tx),
                           std::min(tile, area.height - ty)};
        const Bitmap piece = render_region(document, part);
        for (std::uint32_t y = 0; y < piece.height; ++y) {
          std::copy_n(piece.pixels.data() + std::size_t{y} * piece.width * 4, piece.width * 4,
                      whole.pixels.data() + ((ty + y) * std::size_t{area.width} + tx) * 4);
        }
      }
    }
    return whole;
  }

  const std::uint8_t* pixel(const Bitmap& bitmap, std::uint32_t x, std::uint32_t y) const {
    return &bitmap.pixels[(std::size_t{y} * bitmap.width + x) * 4];
  }
  const std::uint8_t* image_pixel(std::uint32_t x, std::uint32_t y) const { return pixel(*document.image, x, y); }

  Document document;
};

TEST_F(Render, AreaIsCutToTheImage) {
  EXPECT_EQ(render_region(document, {400, 10, 20, 20}).width, 0u);
  EXPECT_TRUE(render_region(document, {-50, -50, 40, 40}).pixels.empty());
  const Bitmap part = render_region(document, {290, 190, 50, 50});
  EXPECT_EQ(part.width, 10u);
  EXPECT_EQ(part.height, 10u);
  EXPECT_TRUE(std::equal(pixel(part, 0, 0), pixel(part, 0, 0) + 4, image_pixel(290, 190)));
}

TEST_F(Render, TilesMatchTheWholePicture) {
  document.annotations = {box(Tool::Blur, 20, 20, 180, 150, 12), box(Tool::Pixelate, 150, 60, 280, 190, 9),
                          box(Tool::Blur, 100, 30, 220, 120, 5)};
  Annotation text = new_annotation(Tool::Text, 40, 100, 24, Rgb{10, 10, 240});
  text.text = "Tiles\nagree";
  document.annotations.push_back(text);
  const IntRect all{0, 0, 300, 200};
  const Bitmap whole = render_region(document, all);
  EXPECT_EQ(render_tiled(all, 64), whole);
  EXPECT_EQ(render_tiled(all, 37), whole);
}

TEST_F(Render, TileMeetingOnlyTheUpperFilterStillBlursWhatItReads) {
  // The pixelation covers the blur's right edge; a tile of the pixelation's right part must see
  // the blurred pixels that its blocks average.
  document.annotations = {box(Tool::Blur, 10, 10, 150, 150, 20), box(Tool::Pixelate, 120, 20, 290, 140, 30)};
  const Bitmap whole = render_region(document, document.crop);
  const IntRect tile{200, 40, 60, 60};
  const Bitmap part = render_region(document, tile);
  for (std::uint32_t y = 0; y < tile.height; ++y) {
    for (std::uint32_t x = 0; x < tile.width; ++x) {
      ASSERT_TRUE(std::equal(pixel(part, x, y), pixel(part, x, y) + 4, pixel(whole, 200 + x, 40 + y))) << x << "," << y;
    }
  }
}

TEST_F(Render, RandomStacksAgreeBetweenTilesAndTheWhole) {
  // Seeded stacks of filters and shapes, odd sizes included (0, negative, NaN, huge), rendered
  // whole and as random tiles.
  std::uint32_t state = 12345;
  const auto next = [&](std::uint32_t n) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % n;
  };
  const float sizes[] = {0, -4, NAN, 0.3f, 3, 9.5f, 25, 40, 120};
  const Tool kinds[] = {Tool::Blur, Tool::Pixelate, Tool::Blur, Tool::Rectangle, Tool::Line};
  for (int round = 0; round < 12; ++round) {
    document.crop = round % 3 == 0 ? IntRect{30, 20, 220, 150} : IntRect{0, 0, 300, 200};
    document.annotations.clear();
    const std::uint32_t count = 1 + next(5);
    for (std::uint32_t i = 0; i < count; ++i) {
      const float x = float(next(260)), y = float(next(170));
      document.annotations.push_back(box(kinds[next(5)], x, y, x + 20 + next(200), y + 20 + next(150), sizes[next(9)]));
    }
    const Bitmap whole = render_region(document, {0, 0, 300, 200});
    for (int t = 0; t < 6; ++t) {
      const IntRect tile{std::int32_t(next(280)), std::int32_t(next(180)), 1 + next(90), 1 + next(90)};
      const Bitmap part = render_region(document, tile);
      for (std::uint32_t y = 0; y < part.height; ++y) {
        for (std::uint32_t x = 0; x < part.width; ++x) {
          ASSERT_TRUE(std::equal(pixel(part, x, y), pixel(part, x, y) + 4, pixel(whole, tile.x + x, tile.y + y)))
              << "round " << round << " tile " << tile.x << "," << tile.y << " pixel " << x << "," << y;
        }
      }
    }
  }
}

TEST_F(Render, NothingIsPaintedOutsideTheCrop) {
  document.crop = {50, 50, 100, 100};
  document.annotations = {box(Tool::Pixelate, 0, 0, 120, 120, 16)};
  const Bitmap whole = render_region(document, {0, 0, 300, 200});
  EXPECT_TRUE(std::equal(pixel(whole, 49, 60), pixel(whole, 49, 60) + 4, image_pixel(49, 60)));
  EXPECT_TRUE(std::equal(pixel(whole, 60, 49), pixel(whole, 60, 49) + 4, image_pixel(60, 49)));
  EXPECT_FALSE(std::equal(pixel(whole, 60, 60), pixel(whole, 60, 60) + 4, image_pixel(60, 60)));
  EXPECT_EQ(render_cropped(document).width, 100u);
}

TEST_F(Render, PixelateGridFollowsTheAnnotation) {
  document.annotations = {box(Tool::Pixelate, 40, 40, 120, 120, 10)};
  const Bitmap before = render_cropped(document);
  // Blocks of 10 anchored at the annotation's corner: 40..49 is one block.
  EXPECT_TRUE(std::equal(pixel(before, 40, 40), pixel(before, 40, 40) + 4, pixel(before, 49, 49)));
  EXPECT_FALSE(std::equal(pixel(before, 49, 49), pixel(before, 49, 49) + 4, pixel(before, 50, 50)));
  document.annotations = {box(Tool::Pixelate, 43, 40, 123, 120, 10)};
  const Bitmap moved = render_cropped(document);
  EXPECT_TRUE(std::equal(pixel(moved, 43, 40), pixel(moved, 43, 40) + 4, pixel(moved, 52, 49)));
}

TEST_F(Render, FilterSizesAreClamped) {
  const struct {
    Tool kind;
    float size;
    float same_as;
  } cases[] = {{Tool::Blur, 0.2f, 1}, {Tool::Blur, 500, 40}, {Tool::Pixelate, 1, 2},
               {Tool::Pixelate, 150, 96}, {Tool::Pixelate, 2.5f, 3}};
  for (const auto& c : cases) {
    document.annotations = {box(c.kind, 10, 10, 290, 190, c.size)};
    const Bitmap got = render_cropped(document);
    document.annotations = {box(c.kind, 10, 10, 290, 190, c.same_as)};
    EXPECT_EQ(got, render_cropped(document)) << c.size;
  }
}

TEST_F(Render, TextIsDrawnIntoTheCanvas) {
  Annotation text = new_annotation(Tool::Text, 20.5f, 30, 18, Rgb{0, 0, 0});
  text.text = "nesk";
  document.annotations = {text};
  Bitmap expected = *document.image;
  draw_text(expected, {0, 0, 300, 200}, {0, 0, 300, 200}, 20.5f, 30, "nesk", 18, 0, 0, 0);
  EXPECT_EQ(render_cropped(document), expected);
}

Annotation stroke(Tool kind, std::vector<Point> points, float size, Rgb color) {
  Annotation a = new_annotation(kind, points.front().x, points.front().y, size, color);
  a.points.edit() = std::move(points);
  return a;
}

TEST_F(Render, ShapesAgreeAcrossTiles) {
  std::vector<Point> squiggle;
  for (int i = 0; i < 60; ++i) squiggle.push_back({30.0f + i * 4.0f, 120.0f + 40.0f * std::sin(i * 0.3f)});
  document.annotations = {box(Tool::Rectangle, 20.5f, 15, 140, 90, 6), box(Tool::Ellipse, 100, 40, 260, 170, 3),
                          box(Tool::Line, 10, 190, 290, 5, 2.5f),       box(Tool::Arrow, 250, 20, 60, 150, 5),
                          stroke(Tool::Highlighter, squiggle, 14, Rgb{250, 220, 0}),
                          stroke(Tool::Brush, {{200.5f, 100.25f}}, 9, Rgb{0, 90, 200}),
                          box(Tool::StepNumber, 150, 150, 150, 150, 32)};
  const IntRect all{0, 0, 300, 200};
  const Bitmap whole = render_region(document, all);
  EXPECT_NE(whole, *document.image);
  EXPECT_EQ(render_tiled(all, 64), whole);
  EXPECT_EQ(render_tiled(all, 37), whole);
}

TEST_F(Render, OnePointBrushIsARoundDot) {
  document.annotations = {stroke(Tool::Brush, {{100.5f, 100.5f}}, 10, Rgb{0, 0, 0})};
  const Bitmap out = render_cropped(document);
  EXPECT_EQ((std::vector<int>{pixel(out, 100, 100)[0], pixel(out, 100, 100)[3]}), (std::vector<int>{0, 255}));
  EXPECT_EQ(pixel(out, 100 + 3, 100)[0], 0) << "inside the radius of 5";
  EXPECT_TRUE(std::equal(pixel(out, 100 + 6, 100), pixel(out, 100 + 6, 100) + 4, image_pixel(106, 100)));
  EXPECT_TRUE(std::equal(pixel(out, 105, 105), pixel(out, 105, 105) + 4, image_pixel(105, 105))) << "round, not square";
}

TEST_F(Render, ShortArrowHeadIsSixtyPercentOfTheShaft) {
  // Length 10, size 4: the head is 6 long, not 3.5 * 4 + 4 = 18.
  document.annotations = {box(Tool::Arrow, 150, 100, 160, 100, 4)};
  const Bitmap out = render_cropped(document);
  EXPECT_FALSE(std::equal(pixel(out, 156, 102), pixel(out, 156, 102) + 4, image_pixel(156, 102)));
  for (const auto& [x, y] : {std::pair{146u, 106u}, std::pair{146u, 93u}}) {
    EXPECT_TRUE(std::equal(pixel(out, x, y), pixel(out, x, y) + 4, image_pixel(x, y))) << x << "," << y;
  }
}

TEST_F(Render, HighlighterMixesWithWhatLiesBelow) {
  Bitmap white{300, 200, std::vector<std::uint8_t>(300 * 200 * 4, 255)};
  document.image = std::make_shared<const Bitmap>(white);
  document.annotations = {stroke(Tool::Highlighter, {{20, 50}, {280, 50}, {150, 52}}, 20, Rgb{0, 0, 255})};
  const Bitmap once = render_cropped(document);
  const std::uint8_t* mixed = pixel(once, 100, 50);
  EXPECT_EQ(mixed[3], 255);
  EXPECT_GT(mixed[0], 100) << "not the pure ink";
  EXPECT_LT(mixed[0], 200);
  EXPECT_EQ(pixel(once, 250, 51)[0], mixed[0]) << "a stroke crossing itself is evenly translucent";
  document.annotations.push_back(stroke(Tool::Highlighter, {{100, 10}, {100, 90}}, 20, Rgb{0, 0, 255}));
  EXPECT_LT(pixel(render_cropped(document), 100, 50)[0], mixed[0]) << "a second stroke darkens the crossing";
}

TEST_F(Render, StepNumberIsDrawnInContrastingColour) {
  Bitmap white{300, 200, std::vector<std::uint8_t>(300 * 200 * 4, 255)};
  document.image = std::make_shared<const Bitmap>(white);
  document.annotations = {box(Tool::StepNumber, 100, 100, 100, 100, 40)};
  document.annotations[0].color = Rgb{255, 0, 0};
  document.annotations[0].number = 7;
  const Bitmap out = render_cropped(document);
  int whitish = 0;
  for (std::uint32_t y = 90; y < 110; ++y)
    for (std::uint32_t x = 90; x < 110; ++x) whitish += pixel(out, x, y)[1] > 80;
  EXPECT_GT(whitish, 10) << "white digits on the red circle";
  EXPECT_EQ(pixel(out, 100, 83)[1], 0) << "the circle itself is red";
}

TEST(StepNumber, NumberColourByLuminance) {
  EXPECT_EQ(step_number_color({255, 255, 0}), (Rgb{13, 22, 32}));
  EXPECT_EQ(step_number_color({255, 0, 0}), (Rgb{255, 255, 255}));
  EXPECT_EQ(step_number_color({156, 156, 156}), (Rgb{13, 22, 32})) << "exactly 156000 is dark";
  EXPECT_EQ(step_number_color({155, 156, 156}), (Rgb{255, 255, 255}));
}

}  // namespace
}  // namespace nesk::core
