/*
 * Tests render_region and render_cropped, which draw a document's annotations over its shared
 * image. Blur and pixelate filters, vector shapes, text and step numbers are stacked in order, and
 * only the crop is painted. The main rule checked is that any region, rendered alone, equals the
 * same pixels of the whole render, even where a filter reads pixels that an annotation below it
 * changed. Further tests check clamping of filter sizes and the pixelate grid. Stroke edges are
 * measured against a supersampled reference, and the step number's text colour is chosen by
 * luminance.
 */
#include "core/document/render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "core/document/shape_painting.h"
#include "core/document/text.h"
#include "support/document_print.h"
#include "support/pictures.h"

namespace nesk::core {
namespace {

// Sets the second corner after construction; new_annotation takes only the first corner, the size
// and the colour.
Annotation box(Tool kind, float x0, float y0, float x1, float y1, float size) {
  Annotation a = new_annotation(kind, x0, y0, size, Rgb{200, 40, 10});
  a.x1 = x1;
  a.y1 = y1;
  return a;
}

class Render : public ::testing::Test {
 protected:
  // Each test starts from a 300 x 200 noisy picture with the crop covering all of it.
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
          // Copies row y of the piece to row ty + y of the whole, starting at column tx.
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
  // An area wholly outside the image yields an empty bitmap, whether to the right or above and
  // left.
  EXPECT_EQ(render_region(document, {400, 10, 20, 20}).width, 0u);
  EXPECT_TRUE(render_region(document, {-50, -50, 40, 40}).pixels.empty());
  // Cut to the image, {290, 190, 50 x 50} keeps 10 x 10. With no annotations its first pixel is
  // the image's own pixel (290, 190).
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
  // 37 divides neither 300 nor 200, so tile edges fall inside the filters and the text.
  EXPECT_EQ(render_tiled(all, 64), whole);
  EXPECT_EQ(render_tiled(all, 37), whole);
}

TEST_F(Render, TileMeetingOnlyTheUpperFilterStillBlursWhatItReads) {
  // The pixelation covers the blur's right edge; a tile of the pixelation's right part must see
  // the blurred pixels that its blocks average.
  document.annotations = {box(Tool::Blur, 10, 10, 150, 150, 20), box(Tool::Pixelate, 120, 20, 290, 140, 30)};
  const Bitmap whole = render_region(document, document.crop);
  // The tile spans 200..260 by 40..100, inside the pixelation and right of the blur's box.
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
  // A 32-bit linear congruential step; dropping the low 8 bits before taking the remainder gives a
  // fixed sequence of draws in [0, n).
  const auto next = [&](std::uint32_t n) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % n;
  };
  const float sizes[] = {0, -4, NAN, 0.3f, 3, 9.5f, 25, 40, 120};
  const Tool kinds[] = {Tool::Blur, Tool::Pixelate, Tool::Blur, Tool::Rectangle, Tool::Line};
  for (int round = 0; round < 12; ++round) {
    // Every third round uses a smaller crop, so filters also meet the crop's edges.
    document.crop = round % 3 == 0 ? IntRect{30, 20, 220, 150} : IntRect{0, 0, 300, 200};
    document.annotations.clear();
    const std::uint32_t count = 1 + next(5);
    for (std::uint32_t i = 0; i < count; ++i) {
      const float x = float(next(260)), y = float(next(170));
      // Each box is at least 20 pixels wide and tall, with kinds and sizes drawn from the tables,
      // including sizes 0, -4 and NaN.
      document.annotations.push_back(box(kinds[next(5)], x, y, x + 20 + next(200), y + 20 + next(150), sizes[next(9)]));
    }
    // render_region is cut only to the image, not to the crop, so whole can be indexed by image
    // coordinates in every round.
    const Bitmap whole = render_region(document, {0, 0, 300, 200});
    for (int t = 0; t < 6; ++t) {
      // Tiles may run past the image; part is cut to it, so the loops below stay within both
      // bitmaps.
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
  // (49, 60) and (60, 49) lie just outside the crop at 50..150, so they keep the image's pixels
  // although the pixelate box covers them.
  EXPECT_TRUE(std::equal(pixel(whole, 49, 60), pixel(whole, 49, 60) + 4, image_pixel(49, 60)));
  EXPECT_TRUE(std::equal(pixel(whole, 60, 49), pixel(whole, 60, 49) + 4, image_pixel(60, 49)));
  EXPECT_FALSE(std::equal(pixel(whole, 60, 60), pixel(whole, 60, 60) + 4, image_pixel(60, 60)));
  // render_cropped returns only the crop, 100 pixels wide.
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
  // Moved 3 pixels right, the first block spans 43..52.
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
  // Drawing the same text straight onto a copy of the image, with the full image as both canvas
  // and region, must give the identical bitmap.
  draw_text(expected, {0, 0, 300, 200}, {0, 0, 300, 200}, 20.5f, 30, "nesk", 18, 0, 0, 0);
  EXPECT_EQ(render_cropped(document), expected);
}

// Anchors the annotation at the first point, so points must not be empty, and then stores the
// whole list.
Annotation stroke(Tool kind, std::vector<Point> points, float size, Rgb color) {
  Annotation a = new_annotation(kind, points.front().x, points.front().y, size, color);
  a.points.edit() = std::move(points);
  return a;
}

TEST_F(Render, ShapesAgreeAcrossTiles) {
  std::vector<Point> squiggle;
  for (int i = 0; i < 60; ++i) squiggle.push_back({30.0f + i * 4.0f, 120.0f + 40.0f * std::sin(i * 0.3f)});
  // The one-point brush and the step number with both corners equal exercise degenerate shapes
  // across tile edges.
  document.annotations = {box(Tool::Rectangle, 20.5f, 15, 140, 90, 6), box(Tool::Ellipse, 100, 40, 260, 170, 3),
                          box(Tool::Line, 10, 190, 290, 5, 2.5f),       box(Tool::Arrow, 250, 20, 60, 150, 5),
                          stroke(Tool::Highlighter, squiggle, 14, Rgb{250, 220, 0}),
                          stroke(Tool::Brush, {{200.5f, 100.25f}}, 9, Rgb{0, 90, 200}),
                          box(Tool::StepNumber, 150, 150, 150, 150, 32)};
  const IntRect all{0, 0, 300, 200};
  const Bitmap whole = render_region(document, all);
  // Makes sure something was drawn, so tiles and whole cannot agree merely by both being the
  // image.
  EXPECT_NE(whole, *document.image);
  EXPECT_EQ(render_tiled(all, 64), whole);
  EXPECT_EQ(render_tiled(all, 37), whole);
}

TEST_F(Render, OnePointBrushIsARoundDot) {
  document.annotations = {stroke(Tool::Brush, {{100.5f, 100.5f}}, 10, Rgb{0, 0, 0})};
  const Bitmap out = render_cropped(document);
  // A width-10 brush is a disc of radius 5 around (100.5, 100.5); pixel (100, 100) is fully
  // covered, so it is pure black and opaque.
  EXPECT_EQ((std::vector<int>{pixel(out, 100, 100)[0], pixel(out, 100, 100)[3]}), (std::vector<int>{0, 255}));
  EXPECT_EQ(pixel(out, 100 + 3, 100)[0], 0) << "inside the radius of 5";
  EXPECT_TRUE(std::equal(pixel(out, 100 + 6, 100), pixel(out, 100 + 6, 100) + 4, image_pixel(106, 100)));
  // The nearest point of pixel (105, 105) is 4.5 * sqrt(2), about 6.4, from the centre, outside
  // the radius.
  EXPECT_TRUE(std::equal(pixel(out, 105, 105), pixel(out, 105, 105) + 4, image_pixel(105, 105))) << "round, not square";
}

TEST_F(Render, ShortArrowHeadIsSixtyPercentOfTheShaft) {
  // Length 10, size 4: the head is 6 long, not 3.5 * 4 + 4 = 18.
  document.annotations = {box(Tool::Arrow, 150, 100, 160, 100, 4)};
  const Bitmap out = render_cropped(document);
  // The head is min(4 * 3.5 + 4, 10 * 0.6) = 6. Its wings leave the tip at (160, 100) at 0.52
  // radians and end near x = 155, so (156, 102) lies on a wing, while the pixels at x = 146 keep
  // the image.
  EXPECT_FALSE(std::equal(pixel(out, 156, 102), pixel(out, 156, 102) + 4, image_pixel(156, 102)));
  for (const auto& [x, y] : {std::pair{146u, 106u}, std::pair{146u, 93u}}) {
    EXPECT_TRUE(std::equal(pixel(out, x, y), pixel(out, x, y) + 4, image_pixel(x, y))) << x << "," << y;
  }
}

TEST_F(Render, HighlighterMixesWithWhatLiesBelow) {
  Bitmap white{300, 200, std::vector<std::uint8_t>(300 * 200 * 4, 255)};
  document.image = std::make_shared<const Bitmap>(white);
  // The stroke runs right to 280 and turns back to 150 at y = 52, so between x = 150 and 280 it
  // overlaps itself.
  document.annotations = {stroke(Tool::Highlighter, {{20, 50}, {280, 50}, {150, 52}}, 20, Rgb{0, 0, 255})};
  const Bitmap once = render_cropped(document);
  const std::uint8_t* mixed = pixel(once, 100, 50);
  EXPECT_EQ(mixed[3], 255);
  EXPECT_GT(mixed[0], 100) << "not the pure ink";
  // Blue at alpha 95 over white leaves red at about 255 * 160 / 255 = 160, between the bounds.
  EXPECT_LT(mixed[0], 200);
  EXPECT_EQ(pixel(once, 250, 51)[0], mixed[0]) << "a stroke crossing itself is evenly translucent";
  document.annotations.push_back(stroke(Tool::Highlighter, {{100, 10}, {100, 90}}, 20, Rgb{0, 0, 255}));
  // A separate annotation is composited on its own, so at the crossing blue goes over blue and red
  // drops further.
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

// The lines a stroke is drawn along: the points of a brush or highlighter stroke, or an arrow's
// shaft and wings.
std::vector<std::pair<Point, Point>> centre_lines(const Annotation& a) {
  std::vector<std::pair<Point, Point>> lines;
  if (a.kind == Tool::Arrow) {
    const Point tip{a.x1, a.y1};
    lines.push_back({{a.x0, a.y0}, tip});
    const float angle = std::atan2(a.y1 - a.y0, a.x1 - a.x0);
    // The head is 3.5 times the size plus 4, capped at 60% of the shaft length, matching
    // ShortArrowHeadIsSixtyPercentOfTheShaft.
    const float head = std::fmin(a.size * 3.5f + 4.0f, std::hypot(a.x1 - a.x0, a.y1 - a.y0) * 0.6f);
    for (const float wing : {-0.52f, 0.52f}) {
      lines.push_back({tip, {a.x1 - std::cos(angle + wing) * head, a.y1 - std::sin(angle + wing) * head}});
    }
    return lines;
  }
  const std::vector<Point>& points = a.points.view();
  // Other kinds use their consecutive point pairs; a single point gives no lines.
  for (std::size_t i = 1; i < points.size(); ++i) lines.push_back({points[i - 1], points[i]});
  return lines;
}

// Projects the point onto each segment and clamps the parameter to [0, 1] so ends are measured to
// the endpoint. A zero-length segment uses its point, and with no lines the result stays infinite.
double distance_to_lines(const std::vector<std::pair<Point, Point>>& lines, double x, double y) {
  double best = INFINITY;
  for (const auto& [a, b] : lines) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double squared = dx * dx + dy * dy;
    const double t = squared == 0 ? 0 : std::clamp(((x - a.x) * dx + (y - a.y) * dy) / squared, 0.0, 1.0);
    best = std::min(best, std::hypot(a.x + t * dx - x, a.y + t * dy - y));
  }
  return best;
}

// The largest alpha difference found, in levels of 255, with its pixel and both values.
struct Mismatch {
  int levels = 0;
  std::uint32_t x = 0, y = 0;
  int rendered = 0, reference = 0;
};

// Renders the stroke alone over a transparent picture and compares every pixel's alpha with a
// reference of 16 x 16 samples per pixel, each inside when it lies within size / 2 of the lines.
Mismatch worst_against_reference(const Annotation& a, std::uint32_t width, std::uint32_t height) {
  Document document;
  // A fully transparent picture, so each output alpha is the stroke's own alpha at that pixel.
  document.image = std::make_shared<const Bitmap>(
      Bitmap{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4, 0)});
  document.crop = {0, 0, width, height};
  document.annotations = {a};
  const Bitmap out = render_cropped(document);
  const std::vector<std::pair<Point, Point>> lines = centre_lines(a);
  const double half = a.size * 0.5;
  const int paint_alpha = a.kind == Tool::Highlighter ? 95 : 255;
  Mismatch worst;
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const double centre = distance_to_lines(lines, x + 0.5, y + 0.5);
      // A pixel's half-diagonal is about 0.707, so when its centre is more than 0.75 from the edge
      // the whole pixel is in or out and is not sampled. Nearer pixels add one per sample of 256
      // within half the size.
      int inside = centre < half - 0.75 ? 256 : 0;
      if (std::fabs(centre - half) <= 0.75) {
        for (int j = 0; j < 16; ++j) {
          for (int i = 0; i < 16; ++i) inside += distance_to_lines(lines, x + (i + 0.5) / 16, y + (j + 0.5) / 16) <= half;
        }
      }
      // Converted the same way as fill_path's alpha: 128 samples give m = 128, and a highlighter's
      // 95 gives (95 * 128 + 127) / 255 = 48.
      const int m = static_cast<int>(std::floor(inside / 256.0 * 255 + 0.5));
      const int reference = (paint_alpha * m + 127) / 255;
      const int rendered = out.pixels[(std::size_t{y} * width + x) * 4 + 3];
      if (std::abs(rendered - reference) > worst.levels) {
        worst = {std::abs(rendered - reference), x, y, rendered, reference};
      }
    }
  }
  return worst;
}

// Where pieces of one stroke overlap (an arrow's shaft and wings under their three round caps, a
// stroke turning back or crossing itself) the edge is that of their union, not darker.
TEST(StrokeEdges, MatchASupersampledReferenceWherePiecesOverlap) {
  const auto arrow = [](float x0, float y0, float x1, float y1, float size) {
    Annotation a = new_annotation(Tool::Arrow, x0, y0, size, Rgb{20, 40, 160});
    a.x1 = x1;
    a.y1 = y1;
    return a;
  };
  // These points make the stroke cross itself and turn sharply.
  const std::vector<Point> crossing = {{20.2f, 20.7f}, {80.4f, 60.1f}, {80.9f, 20.3f}, {20.6f, 60.5f}, {25.3f, 15.1f}};
  std::vector<Point> scribble = {{60, 50}};
  std::uint64_t state = 5;
  // The same 64-bit step as the other tests, seeded with 5. Each point takes two draws, giving 60
  // points in [20, 100) by [15, 85).
  for (int i = 0; i < 60; ++i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    const float u = static_cast<float>(state >> 40) / static_cast<float>(1u << 24);
    state = state * 6364136223846793005u + 1442695040888963407u;
    const float v = static_cast<float>(state >> 40) / static_cast<float>(1u << 24);
    scribble.push_back({20 + 80 * u, 15 + 70 * v});
  }
  // The reference itself puts an edge that runs along its rows or columns of samples up to half a
  // sample (1/32 of a pixel, 8 levels) off; a row that many strokes cross is sampled on lines
  // (see NonZeroCoverage), which may add 4 more.
  const struct {
    const char* name;
    Annotation stroke;
    int tolerance;
  } cases[] = {
      {"arrow tip", arrow(20.3f, 50.2f, 120.7f, 30.6f, 6), 6},
      {"thin arrow", arrow(10.6f, 80.1f, 90.2f, 12.7f, 2), 6},
      {"wide arrow", arrow(30.1f, 20.9f, 140.4f, 90.3f, 12), 6},
      {"stroke turning back", stroke(Tool::Brush, {{20.5f, 40.3f}, {100.2f, 44.7f}, {30.6f, 47.1f}, {60.3f, 52.2f}}, 10,
                                     Rgb{20, 40, 160}),
       6},
      {"stroke crossing itself", stroke(Tool::Brush, crossing, 7, Rgb{20, 40, 160}), 6},
      {"highlighter crossing itself", stroke(Tool::Highlighter, crossing, 17, Rgb{250, 220, 0}), 6},
      {"scribble", stroke(Tool::Brush, scribble, 2.5f, Rgb{20, 40, 160}), 12},
  };
  for (const auto& c : cases) {
    const Mismatch worst = worst_against_reference(c.stroke, 170, 120);
    EXPECT_LE(worst.levels, c.tolerance) << c.name << ": pixel " << worst.x << "," << worst.y << " has alpha "
                                         << worst.rendered << ", the reference " << worst.reference;
  }
}

TEST(StrokeEdges, RandomBrushStrokesMatchASupersampledReference) {
  std::uint64_t state = 777;
  const auto between = [&state](float low, float high) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return low + (high - low) * static_cast<float>(state >> 40) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < 40; ++i) {
    // Short steps and wide strokes as often as long steps and thin ones: strokes that turn back,
    // cross themselves and run over their own caps.
    std::vector<Point> points = {{between(30, 90), between(30, 70)}};
    const float step = between(1, 20);
    // At least two more points, each a random step clamped to [10, 110] by [10, 90], so every
    // stroke stays inside the 120 x 100 picture.
    for (int k = static_cast<int>(between(2, 30)); k > 0; --k) {
      points.push_back({std::clamp(points.back().x + between(-step, step), 10.0f, 110.0f),
                        std::clamp(points.back().y + between(-step, step), 10.0f, 90.0f)});
    }
    // Every fourth stroke is a highlighter, so the translucent alpha 95 is checked too.
    const Tool kind = i % 4 == 3 ? Tool::Highlighter : Tool::Brush;
    const Mismatch worst = worst_against_reference(stroke(kind, points, between(1, 24), Rgb{20, 40, 160}), 120, 100);
    // Up to the reference's own half a sample.
    EXPECT_LE(worst.levels, 8) << "stroke " << i << ": pixel " << worst.x << "," << worst.y << " has alpha "
                               << worst.rendered << ", the reference " << worst.reference;
  }
}

TEST(StepNumber, NumberColourByLuminance) {
  // Bright yellow gets the dark colour and red gets white.
  EXPECT_EQ(step_number_color({255, 255, 0}), (Rgb{13, 22, 32}));
  EXPECT_EQ(step_number_color({255, 0, 0}), (Rgb{255, 255, 255}));
  EXPECT_EQ(step_number_color({156, 156, 156}), (Rgb{13, 22, 32})) << "exactly 156000 is dark";
  // Lowering red by one from the boundary grey switches to white, so the threshold sits exactly at
  // 156, 156, 156.
  EXPECT_EQ(step_number_color({155, 156, 156}), (Rgb{255, 255, 255}));
}

}  // namespace
}  // namespace nesk::core
