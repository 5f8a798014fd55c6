/*
 * Renders display lists through the shared Offscreen and checks the pixels read back, at scale 1
 * and at fractional scales, against colours worked out from each test's geometry. It covers quads
 * with borders and per-corner radii, opacity groups, plain and rounded clips, paths, shadows,
 * images and their upload lifetime in a kept target's ImageStore, pixelated loupes, glass, icons,
 * text and a whole laid-out frame. Most checks go through at(), which maps a logical point to the
 * device pixel under it, and close_to's default tolerance of two steps per channel. Many tests
 * also write a PNG into the working folder.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "offscreen.h"
#include "ui/element/element.h"
#include "ui/paint/frame.h"
#include "ui/image/glass.h"
#include "ui/image/glass_backdrop.h"
#include "ui/image/glass_paint.h"
#include "ui/image/image_fit.h"
#include "ui/image/image_paint.h"
#include "ui/image/pixel_image.h"
#include "ui/svg/svg_icon.h"
#include "ui/svg/svg_icon_paint.h"

namespace nesk::ui::testing {
namespace {

const Pixel kWhite{255, 255, 255, 255};
const Pixel kRed{255, 0, 0, 255};
const Pixel kBlue{0, 0, 255, 255};
const Pixel kBlack{0, 0, 0, 255};

// The device pixel under a logical point at a scale.
Pixel at(const core::Bitmap& bitmap, float x, float y, float scale) {
  // floor picks the device pixel containing the point: 67.5 at scale 1.25 is 84.375, which is
  // pixel 84.
  return pixel_at(bitmap, static_cast<int>(std::floor(x * scale)), static_cast<int>(std::floor(y * scale)));
}

// A macro, so a failure is reported at the calling line with its logical point and scale;
// do/while(false) makes it a single statement. x, y and expected are each evaluated twice.
#define EXPECT_PIXEL(bitmap, x, y, scale, expected)                                                   \
  do {                                                                                                \
    const Pixel actual_ = at(bitmap, x, y, scale);                                                    \
    EXPECT_TRUE(close_to(actual_, expected)) << "at (" << (x) << ", " << (y) << ") scale " << (scale)     \
                                         << ": " << describe(actual_) << ", expected " << describe(expected); \
  } while (false)

class RendererTest : public ::testing::Test {
 protected:
  // An ASSERT in SetUp ends the test before any drawing when the shared device could not be made.
  void SetUp() override { ASSERT_TRUE(offscreen_.ok()); }
  // A reference to the process-wide instance, so the slow setup runs once for all tests.
  Offscreen& offscreen_ = Offscreen::shared();
};

class RoundedQuad : public RendererTest, public ::testing::WithParamInterface<float> {};

TEST_P(RoundedQuad, FillBorderAndCornersAwayFromEdges) {
  const float scale = GetParam();
  // The quad spans 10–90 × 10–70 with radius 12 and a 4-wide red border around a blue fill.
  const DisplayList list{QuadCommand{{10, 10, 80, 60}, Corners::all(12), rgb(0x0000FF), Edges::all(4), rgb(0xFF0000)}};
  const core::Bitmap bitmap = offscreen_.render(list, {100, 80}, scale);
  // 100 × 1.25 = 125 device pixels, rounded as keep_target rounds.
  ASSERT_EQ(bitmap.width, static_cast<std::uint32_t>(std::lround(100 * scale)));
  save_png(bitmap, scale == 1 ? "ui_rounded_quad_1.png" : "ui_rounded_quad_125.png");

  EXPECT_PIXEL(bitmap, 50, 40, scale, kBlue);  // inside
  EXPECT_PIXEL(bitmap, 50, 12, scale, kRed);   // top border
  // The bottom border covers y 66–70; 67.5 is its middle, device row 84 at scale 1.25.
  EXPECT_PIXEL(bitmap, 50, 67.5f, scale, kRed);  // bottom border
  EXPECT_PIXEL(bitmap, 12, 40, scale, kRed);   // left border
  // The right border covers x 86–90.
  EXPECT_PIXEL(bitmap, 87.5f, 40, scale, kRed);  // right border
  // The corner's ring: 9.9 from the arcs' centre (22, 22), between the inner radius 8 and the outer 12.
  EXPECT_PIXEL(bitmap, 15, 15, scale, kRed);
  // Cut off by the corner: 15.6 from the centre.
  EXPECT_PIXEL(bitmap, 11, 11, scale, kWhite);
  // Bottom-right corner: (88.5, 68.5) is about 14.8 from the arc centre (78, 58), past the outer
  // radius 12.
  EXPECT_PIXEL(bitmap, 88.5f, 68.5f, scale, kWhite);
  EXPECT_PIXEL(bitmap, 5, 5, scale, kWhite);  // outside
}

// Each RoundedQuad test runs at scales 1 and 1.25.
INSTANTIATE_TEST_SUITE_P(Scales, RoundedQuad, ::testing::Values(1.0f, 1.25f));

TEST_F(RendererTest, CornersHaveRadiiOfTheirOwn) {
  // From the checks below, the corners are ordered top left, top right, bottom right, bottom left,
  // so only top right and bottom left are rounded, with radius 20.
  const DisplayList list{
      QuadCommand{{10, 10, 80, 60}, Corners{0, 20, 0, 20}, rgb(0x0000FF), Edges::all(2), rgb(0xFF0000)}};
  const core::Bitmap bitmap = offscreen_.render(list, {100, 80}, 1);
  EXPECT_PIXEL(bitmap, 10.5f, 10.5f, 1, kRed);   // square top left
  // (89, 11) is about 26.9 from the top-right arc centre (70, 30), past the radius 20.
  EXPECT_PIXEL(bitmap, 89, 11, 1, kWhite);       // round top right
  EXPECT_PIXEL(bitmap, 89, 69, 1, kRed);         // square bottom right
  EXPECT_PIXEL(bitmap, 11, 69, 1, kWhite);       // round bottom left
  // Just inside the square top-left corner, past the 2-wide border.
  EXPECT_PIXEL(bitmap, 14, 14, 1, kBlue);
}

TEST_F(RendererTest, SquareQuadBordersPerSide) {
  // No radii and no fill; the checks show the edges ordered top 2, right 4, bottom 6, left 8.
  const DisplayList list{QuadCommand{{10, 10, 80, 60}, {}, std::nullopt, Edges{2, 4, 6, 8}, rgb(0xFF0000)}};
  const core::Bitmap bitmap = offscreen_.render(list, {100, 80}, 1.25f);
  EXPECT_PIXEL(bitmap, 50, 11, 1.25f, kRed);
  // The top border covers y 10–12, and inside it nothing is filled.
  EXPECT_PIXEL(bitmap, 50, 13, 1.25f, kWhite);  // no background
  EXPECT_PIXEL(bitmap, 87.5f, 40, 1.25f, kRed);
  // The right border is 4 wide, covering x 86–90, so 85 is inside.
  EXPECT_PIXEL(bitmap, 85, 40, 1.25f, kWhite);
  EXPECT_PIXEL(bitmap, 50, 66.5f, 1.25f, kRed);
  EXPECT_PIXEL(bitmap, 14, 40, 1.25f, kRed);
  // The left border is 8 wide, covering x 10–18, so 19 is inside.
  EXPECT_PIXEL(bitmap, 19, 40, 1.25f, kWhite);
}

TEST_F(RendererTest, OpacityGroupsMultiply) {
  // The second group is nested in the first, so its square is drawn at 0.5 × 0.5 = 0.25.
  const DisplayList list{
      PushOpacityCommand{0.5f},
      FillRectCommand{{0, 0, 50, 50}, rgb(0x000000)},
      PushOpacityCommand{0.5f},
      FillRectCommand{{50, 0, 50, 50}, rgb(0x000000)},
      PopOpacityCommand{},
      PopOpacityCommand{},
      FillRectCommand{{0, 50, 50, 50}, rgb(0x000000)},
  };
  const core::Bitmap bitmap = offscreen_.render(list, {100, 100}, 1);
  save_png(bitmap, "ui_opacity.png");
  // Black at 0.5 over white: 255 × 0.5 = 127.5, which rounds to 128.
  EXPECT_PIXEL(bitmap, 25, 25, 1, (Pixel{128, 128, 128, 255}));
  // Black at 0.25: 255 × 0.75 ≈ 191.
  EXPECT_PIXEL(bitmap, 75, 25, 1, (Pixel{191, 191, 191, 255}));
  EXPECT_PIXEL(bitmap, 25, 75, 1, kBlack);  // after the group, full strength again
  EXPECT_PIXEL(bitmap, 75, 75, 1, kWhite);
}

class Clipping : public RendererTest, public ::testing::WithParamInterface<float> {};

TEST_P(Clipping, NestedClipsIntersect) {
  const float scale = GetParam();
  // The clips are 20–80 and 50–110; their intersection 50–80 is where blue can appear.
  const DisplayList list{
      PushClipCommand{{20, 20, 60, 60}, {}},
      FillRectCommand{{0, 0, 100, 100}, rgb(0xFF0000)},
      PushClipCommand{{50, 50, 60, 60}, {}},
      FillRectCommand{{0, 0, 100, 100}, rgb(0x0000FF)},
      PopClipCommand{},
      PopClipCommand{},
      FillRectCommand{{0, 90, 10, 10}, rgb(0x000000)},
  };
  const core::Bitmap bitmap = offscreen_.render(list, {100, 100}, scale);
  EXPECT_PIXEL(bitmap, 10, 10, scale, kWhite);
  EXPECT_PIXEL(bitmap, 30, 30, scale, kRed);
  EXPECT_PIXEL(bitmap, 65, 65, scale, kBlue);
  // (85, 85) is inside the inner clip but outside the outer one, so the intersection leaves it
  // white.
  EXPECT_PIXEL(bitmap, 85, 85, scale, kWhite);
  // y 85 lies outside the outer clip.
  EXPECT_PIXEL(bitmap, 45, 85, scale, kWhite);
  EXPECT_PIXEL(bitmap, 5, 95, scale, kBlack);  // the clips are gone
}

// Clipping also runs at scale 2.
INSTANTIATE_TEST_SUITE_P(Scales, Clipping, ::testing::Values(1.0f, 1.25f, 2.0f));

// Rounded clips nest (a blue box cut by its own corners and its red parent's), a sibling after
// them is cut again (a green picture), and drawing goes on unclipped after the pops. Every device
// pixel a pixel or more from a curve has the colour of the region it lies in.
TEST_P(Clipping, RoundedClipsCutAlongTheirCorners) {
  const float scale = GetParam();
  // inner reaches past outer's right edge (60–100 against 10–90), so only their intersection can
  // show blue.
  const Rect outer{10, 10, 80, 40}, inner{60, 15, 40, 30}, sibling{10, 60, 40, 30};
  auto green = std::make_shared<core::Bitmap>();
  green->width = green->height = 8;
  // An 8 × 8 opaque green picture, stretched over a rectangle larger than the sibling clip, so
  // only the clip bounds it.
  for (int i = 0; i < 8 * 8; ++i) green->pixels.insert(green->pixels.end(), {0, 255, 0, 255});
  const DisplayList list{
      PushClipCommand{outer, Corners::all(20)},
      FillRectCommand{{0, 0, 110, 100}, rgb(0xFF0000)},
      PushClipCommand{inner, Corners::all(10)},
      FillRectCommand{{0, 0, 110, 100}, rgb(0x0000FF)},
      PopClipCommand{},
      PopClipCommand{},
      PushClipCommand{sibling, Corners::all(8)},
      ImageCommand{new_image_id(), green, {0, 50, 60, 50}, {}, {}},
      PopClipCommand{},
      FillRectCommand{{100, 90, 10, 10}, rgb(0x000000)},
  };
  const core::Bitmap bitmap = offscreen_.render(list, {110, 100}, scale);
  save_png(bitmap, scale == 1 ? "ui_rounded_clips_1.png" : scale == 2 ? "ui_rounded_clips_2.png" : "ui_rounded_clips_125.png");
  const Pixel kGreen{0, 255, 0, 255};
  int wrong = 0, checked = 0;
  for (int y = 0; y < static_cast<int>(bitmap.height); ++y) {
    for (int x = 0; x < static_cast<int>(bitmap.width); ++x) {
      // Signed device-pixel distances to each clip's rounded outline, negative inside.
      const float o = outside_rounded(x, y, scale, outer, 20), i = outside_rounded(x, y, scale, inner, 10);
      const float g = outside_rounded(x, y, scale, sibling, 8);
      const float near_curve = std::min({std::fabs(o), std::fabs(i), std::fabs(g)});
      // Pixels within one device pixel of any outline are skipped because they are anti-aliased,
      // as is the black square's area.
      if (near_curve < 1 || ((x + 0.5f) / scale >= 100 && (y + 0.5f) / scale >= 90)) continue;
      // The green sibling wins; otherwise anything outside outer is white, even where inner would
      // cover it (x = 95, say); inside both is blue; and the rest of outer is red.
      const Pixel expected = g < 0 ? kGreen : o > 0 ? kWhite : i < 0 ? kBlue : kRed;
      const Pixel actual = pixel_at(bitmap, x, y);
      ++checked;
      // Every wrong pixel is counted, but only the first five are reported.
      if (!close_to(actual, expected) && ++wrong <= 5) {
        ADD_FAILURE() << "device " << x << "," << y << " scale " << scale << ": " << describe(actual) << ", expected "
                      << describe(expected);
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  // More than half the pixels must be checked, so the skipping cannot hollow the test out.
  EXPECT_GT(checked, static_cast<int>(bitmap.width * bitmap.height) / 2);
  EXPECT_PIXEL(bitmap, 105, 95, scale, kBlack);  // the clips are gone
}

TEST_F(RendererTest, PathsFillAndStroke) {
  PathCommand triangle;
  // A right triangle with corners (10, 10), (90, 10) and (10, 90), its hypotenuse on x + y = 100.
  triangle.verbs = {{PathVerb::Kind::MoveTo, {{10, 10}}},
                    {PathVerb::Kind::LineTo, {{90, 10}}},
                    {PathVerb::Kind::LineTo, {{10, 90}}},
                    {PathVerb::Kind::Close, {}}};
  triangle.fill = rgb(0x0000FF);
  triangle.stroke_width = 6;
  triangle.stroke = rgb(0xFF0000);
  const core::Bitmap bitmap = offscreen_.render({triangle}, {100, 100}, 1);
  EXPECT_PIXEL(bitmap, 30, 30, 1, kBlue);
  // (50, 10) lies on the top edge, under the 6-wide stroke.
  EXPECT_PIXEL(bitmap, 50, 10, 1, kRed);
  // At (80, 80), x + y = 160, well beyond the hypotenuse and its stroke.
  EXPECT_PIXEL(bitmap, 80, 80, 1, kWhite);
}

class Shadows : public RendererTest, public ::testing::WithParamInterface<float> {};

TEST_P(Shadows, DarkenJustOutsideTheirQuadOnly) {
  const float scale = GetParam();
  const DisplayList list{
      ShadowCommand{{30, 30, 40, 40}, Corners::all(6), BoxShadow{rgba(0x000000FF), {0, 0}, 12, 0}},
      ShadowCommand{{30, 30, 40, 40}, Corners::all(6), BoxShadow{rgba(0xFF000080), {30, 0}, 0, 0}},
      QuadCommand{{30, 30, 40, 40}, Corners::all(6), rgb(0x0000FF), {}, {}},
  };
  const core::Bitmap bitmap = offscreen_.render(list, {120, 100}, scale);
  save_png(bitmap, scale == 1 ? "ui_shadow_1.png" : "ui_shadow_125.png");
  EXPECT_PIXEL(bitmap, 50, 50, scale, kBlue);  // under the quad
  // Each point lies 2 logical pixels outside a different side of the quad, within the blur but
  // clear of the red shadow, which spans x 60–100.
  for (const Point p : {Point{28, 50}, Point{50, 28}, Point{50, 72}}) {
    const Pixel shade = at(bitmap, p.x, p.y, scale);
    EXPECT_LT(shade.r, 200) << "at (" << p.x << ", " << p.y << "): " << describe(shade);
    // Black darkens every channel equally, so red equal to blue means no red shadow reached the
    // point.
    EXPECT_EQ(shade.r, shade.b);  // grey: the blurred black one
  }
  // The sharp red one, moved right: half-strength red just past the quad, none past its own edge.
  EXPECT_PIXEL(bitmap, 95, 50, scale, (Pixel{255, 127, 127, 255}));
  // The red shadow ends at x = 100.
  EXPECT_PIXEL(bitmap, 102, 50, scale, kWhite);
  EXPECT_PIXEL(bitmap, 5, 5, scale, kWhite);
  // Far from both shadows.
  EXPECT_PIXEL(bitmap, 110, 95, scale, kWhite);
}

INSTANTIATE_TEST_SUITE_P(Scales, Shadows, ::testing::Values(1.0f, 1.25f));

// A small picture whose every pixel differs from its neighbours, one of them translucent red.
std::shared_ptr<const core::Bitmap> tile() {
  // The tile is 8 × 6; pixel (1, 1) is red at alpha 128, and the others come from gradients that
  // fit a byte (at most 210, 200 and 200).
  auto bitmap = std::make_shared<core::Bitmap>();
  bitmap->width = 8;
  bitmap->height = 6;
  for (std::uint32_t y = 0; y < 6; ++y) {
    for (std::uint32_t x = 0; x < 8; ++x) {
      const bool translucent = x == 1 && y == 1;
      const std::uint8_t r = translucent ? 255 : static_cast<std::uint8_t>(30 * x);
      const std::uint8_t g = translucent ? 0 : static_cast<std::uint8_t>(40 * y);
      const std::uint8_t b = translucent ? 0 : static_cast<std::uint8_t>(200 - 10 * x);
      bitmap->pixels.insert(bitmap->pixels.end(), {r, g, b, static_cast<std::uint8_t>(translucent ? 128 : 255)});
    }
  }
  return bitmap;
}

class Images : public RendererTest, public ::testing::WithParamInterface<float> {};

TEST_P(Images, PixelExactTileMapsOneToOne) {
  const float scale = GetParam();
  const std::shared_ptr<const core::Bitmap> pixels = tile();
  // The checks rely on this rect mapping each of the 8 × 6 source pixels onto exactly one device
  // pixel, starting at lround(where.x × scale).
  const Rect where = pixel_exact_rect({10, 10}, {8, 6}, scale);
  const core::Bitmap bitmap = offscreen_.render({ImageCommand{new_image_id(), pixels, where, {}, {}}}, {40, 30}, scale);
  save_png(bitmap, scale == 1 ? "ui_image_1.png" : "ui_image_125.png");
  const int x0 = static_cast<int>(std::lround(where.x * scale));
  const int y0 = static_cast<int>(std::lround(where.y * scale));
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      const std::uint8_t* p = &pixels->pixels[(static_cast<std::size_t>(y) * 8 + x) * 4];
      // Over white: the translucent red keeps red and lets half the white through.
      const Pixel expected = p[3] == 255 ? Pixel{p[0], p[1], p[2], 255} : Pixel{255, 127, 127, 255};
      const Pixel actual = pixel_at(bitmap, x0 + x, y0 + y);
      EXPECT_TRUE(close_to(actual, expected)) << "image pixel (" << x << ", " << y << ") scale " << scale << ": "
                                              << describe(actual) << ", expected " << describe(expected);
    }
  }
  // Exact equality: no bleed onto the device pixels just outside the picture.
  EXPECT_EQ(pixel_at(bitmap, x0 - 1, y0), kWhite);
  EXPECT_EQ(pixel_at(bitmap, x0 + 8, y0 + 5), kWhite);
  EXPECT_EQ(pixel_at(bitmap, x0, y0 + 6), kWhite);
}

INSTANTIATE_TEST_SUITE_P(Scales, Images, ::testing::Values(1.0f, 1.25f));

TEST_F(RendererTest, ImagesUploadOnceAndReleaseAtOnce) {
  // A kept target keeps its ImageStore between renders, so uploads can be counted.
  std::unique_ptr<Offscreen::Kept> kept = offscreen_.keep_target({40, 30}, 1);
  ASSERT_NE(kept, nullptr);
  const std::uint64_t id = new_image_id();
  const DisplayList list{ImageCommand{id, tile(), {10, 10, 8, 6}, {}, {}}};
  // Device (12, 12) is source pixel (2, 2): r = 30 × 2, g = 40 × 2, b = 200 − 20 = 180.
  EXPECT_EQ(pixel_at(offscreen_.render(*kept, list, 1), 12, 12), (Pixel{60, 80, 180, 255}));
  EXPECT_EQ(pixel_at(offscreen_.render(*kept, list, 1), 12, 12), (Pixel{60, 80, 180, 255}));
  // Two renders of the same id leave a single texture.
  EXPECT_EQ(kept->bitmaps.images.live_textures(), 1u);

  // Releasing drops the texture at once, not at a later frame.
  kept->bitmaps.images.release(id);
  EXPECT_EQ(kept->bitmaps.images.live_textures(), 0u);
  // The last frame's list still names the image: it draws without it, and uploads nothing,
  // however often it is drawn again.
  for (std::uint64_t frame = 0; frame < win32::ImageStore::kFrames + 2; ++frame) {
    EXPECT_EQ(pixel_at(offscreen_.render(*kept, list, 1), 12, 12), kWhite) << "frame " << frame;
    EXPECT_EQ(kept->bitmaps.images.live_textures(), 0u) << "frame " << frame;
  }
}

// A loupe while dragging: every frame uploads a new image and releases the last one.
TEST_F(RendererTest, ReleasedImagesDoNotPileUp) {
  std::unique_ptr<Offscreen::Kept> kept = offscreen_.keep_target({4, 4}, 1);
  ASSERT_NE(kept, nullptr);
  win32::ImageStore& images = kept->bitmaps.images;
  // A single opaque pixel; only the id changes from cycle to cycle.
  const core::Bitmap pixels{1, 1, {10, 20, 30, 255}};
  std::size_t remembered_early = 0;
  constexpr int kCycles = 200'000;
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    const std::uint64_t id = new_image_id();
    // get uploads on the first request; after release, the same id returns null rather than
    // uploading again.
    ASSERT_NE(images.get(kept->target.target(), id, pixels), nullptr) << "cycle " << cycle;
    images.release(id);
    ASSERT_EQ(images.get(kept->target.target(), id, pixels), nullptr) << "cycle " << cycle;
    images.end_frame();
    // A snapshot after 1000 cycles, so the end check can show that remembered releases stop
    // growing.
    if (cycle == 1000) remembered_early = images.remembered_releases();
  }
  EXPECT_EQ(images.live_textures(), 0u);
  // However many ids were released, at most kFrames + 1 releases are still remembered.
  EXPECT_LE(images.remembered_releases(), win32::ImageStore::kFrames + 1);
  EXPECT_EQ(images.remembered_releases(), remembered_early);
}

// A loupe: 11 x 11 source pixels, each a colour of its own, drawn seven logical pixels a pixel
// inside a rounded clip. Every source pixel is a solid block; the corners show what is under.
class Loupe : public RendererTest, public ::testing::WithParamInterface<float> {};

TEST_P(Loupe, MagnifiedPixelsAreExactBlocksInsideTheRoundedClip) {
  const float scale = GetParam();
  auto source = std::make_shared<core::Bitmap>();
  source->width = source->height = 11;
  for (std::uint32_t y = 0; y < 11; ++y) {
    for (std::uint32_t x = 0; x < 11; ++x) {
      // Each source pixel gets its own colour: r = 20x + 3, g = 20y + 7 and b = (7x + 13y) mod
      // 256.
      source->pixels.insert(source->pixels.end(), {static_cast<std::uint8_t>(20 * x + 3), static_cast<std::uint8_t>(20 * y + 7),
                                                   static_cast<std::uint8_t>((x * 7 + y * 13) % 256), 255});
    }
  }
  // Snaps the origin onto a device pixel: at scale 1.25, 10.3 × 1.25 = 12.875 rounds to 13, so x0
  // = 10.4, and 12.6 becomes 12.8 (device row 16).
  const float x0 = std::round(10.3f * scale) / scale, y0 = std::round(12.6f * scale) / scale;
  DisplayList list;
  // 77 = 11 × 7, so every source pixel covers 7 × 7 logical pixels inside radius-14 corners.
  paint_image(new_image_id(), source, {x0, y0, 77, 77}, ImageFit::Stretch, Corners::all(14), list, ImageSampling::Pixelated);
  const core::Bitmap bitmap = offscreen_.render(list, {100, 100}, scale);
  save_png(bitmap, scale == 1 ? "ui_loupe_1.png" : "ui_loupe_125.png");
  // 7 × 1.25 = 8.75 device pixels per cell.
  const float cell = 7 * scale;
  int checked = 0;
  for (int r = 0; r < 11; ++r) {
    for (int c = 0; c < 11; ++c) {
      // Away from the rounded corners, every device pixel well inside a cell is the source pixel.
      const bool corner = (r < 2 || r > 8) && (c < 2 || c > 8);
      if (corner) continue;
      const std::uint8_t* p = &source->pixels[(static_cast<std::size_t>(r) * 11 + c) * 4];
      const Pixel expected{p[0], p[1], p[2], 255};
      // Each cell is shrunk by a device pixel on every side: at scale 1.25 with c = 0, left =
      // ceil(13) + 1 = 14 and right = floor(21.75) − 1 = 20.
      const int left = static_cast<int>(std::ceil(x0 * scale + c * cell)) + 1;
      const int top = static_cast<int>(std::ceil(y0 * scale + r * cell)) + 1;
      const int right = static_cast<int>(std::floor(x0 * scale + (c + 1) * cell)) - 1;
      const int bottom = static_cast<int>(std::floor(y0 * scale + (r + 1) * cell)) - 1;
      for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
          // Exact equality: pixelated sampling must not blend neighbouring cells.
          ASSERT_EQ(pixel_at(bitmap, x, y), expected) << "cell " << c << "," << r << " device " << x << "," << y
                                                      << " scale " << scale;
          ++checked;
        }
      }
    }
  }
  // 105 cells are checked, so this asks for more than about ten inner pixels per cell.
  EXPECT_GT(checked, 11 * 11 * 10);
  // (x0 + 0.8, y0 + 0.8) is about 18.7 from the corner's arc centre, past the radius 14, so the
  // white background shows.
  EXPECT_PIXEL(bitmap, x0 + 0.8f, y0 + 0.8f, scale, kWhite);
  EXPECT_PIXEL(bitmap, x0 + 76.2f, y0 + 76.2f, scale, kWhite);
}

INSTANTIATE_TEST_SUITE_P(Scales, Loupe, ::testing::Values(1.0f, 1.25f));

TEST_F(RendererTest, TilesAtFractionalPositionsMeetWithoutASeam) {
  // Two blue tiles side by side, scaled and placed at a fractional logical position.
  auto blue = std::make_shared<core::Bitmap>();
  blue->width = blue->height = 16;
  for (int i = 0; i < 16 * 16; ++i) blue->pixels.insert(blue->pixels.end(), {0, 0, 255, 255});
  const float scale = 1.25f;
  // The first tile ends at 10.3 + 20.1 = 30.4, where the second begins; together they cover
  // 10.3–50.5.
  const DisplayList list{ImageCommand{new_image_id(), blue, {10.3f, 10.3f, 20.1f, 20.1f}, {}, {}},
                         ImageCommand{new_image_id(), blue, {30.4f, 10.3f, 20.1f, 20.1f}, {}, {}}};
  const core::Bitmap bitmap = offscreen_.render(list, {60, 40}, scale);
  // Device row 25, through the middle of both tiles.
  const int y = static_cast<int>(20 * scale);
  // At scale 1.25, columns 14 to 61, one device pixel inside the outer edges, crossing the join at
  // device x 38.
  for (int x = static_cast<int>(std::ceil(10.3f * scale)) + 1; x < static_cast<int>(50.5f * scale) - 1; ++x) {
    ASSERT_EQ(pixel_at(bitmap, x, y), kBlue) << "device column " << x;
  }
}

TEST_F(RendererTest, RoundedImageShowsTheBackgroundInItsCorners) {
  auto blue = std::make_shared<core::Bitmap>();
  blue->width = 40;
  blue->height = 40;
  for (int i = 0; i < 40 * 40; ++i) blue->pixels.insert(blue->pixels.end(), {0, 0, 255, 255});
  // The last field rounds the image's own corners with radius 12; no clip is pushed.
  const DisplayList list{ImageCommand{new_image_id(), blue, {10, 10, 40, 40}, {}, Corners::all(12)}};
  const core::Bitmap bitmap = offscreen_.render(list, {60, 60}, 1);
  save_png(bitmap, "ui_image_rounded.png");
  // (10.5, 10.5) is about 16.3 from the arc centre (22, 22), past the radius 12.
  EXPECT_PIXEL(bitmap, 10.5f, 10.5f, 1, kWhite);
  EXPECT_PIXEL(bitmap, 49.5f, 49.5f, 1, kWhite);
  EXPECT_PIXEL(bitmap, 30, 30, 1, kBlue);
  // The midpoints of the straight edges stay blue.
  EXPECT_PIXEL(bitmap, 10.5f, 30, 1, kBlue);  // the straight edges are not cut
  EXPECT_PIXEL(bitmap, 30, 49.5f, 1, kBlue);
}

// A picture with rounded corners over a dark background of the same box and corners, at
// fractional positions, drawn 1:1 as a panel's card is: the background never shows beside the
// picture's corners.
TEST_F(RendererTest, ARoundedPictureCoversItsBackgroundAtEveryScale) {
  for (const float scale : {1.0f, 1.25f, 1.5f, 2.0f}) {
    for (const Rect box : {Rect{16.4f, 9.6f, 65.2f, 44.8f}, Rect{10.3f, 12.7f, 70.1f, 41.3f}}) {
      auto light = std::make_shared<core::Bitmap>();
      // The picture is sized to the box in device pixels, so it is drawn about 1:1.
      light->width = static_cast<std::uint32_t>(std::lround(box.width * scale));
      light->height = static_cast<std::uint32_t>(std::lround(box.height * scale));
      for (std::uint32_t i = 0; i < light->width * light->height; ++i) {
        light->pixels.insert(light->pixels.end(), {230, 200, 240, 255});
      }
      // The dark quad and the light picture share the same box and radius-20 corners; any dark
      // pixel at the corners means they do not line up.
      const DisplayList list{QuadCommand{box, Corners::all(20), rgb(0x202B38), {}, {}},
                             ImageCommand{new_image_id(), light, box, {}, Corners::all(20)}};
      const core::Bitmap bitmap = offscreen_.render(list, {100, 70}, scale);
      int dark = 0;
      for (int y = 0; y < static_cast<int>(bitmap.height); ++y) {
        for (int x = 0; x < static_cast<int>(bitmap.width); ++x) {
          const Pixel p = pixel_at(bitmap, x, y);
          // The light picture has r = 230 and the white background r = 255, so r below 200 can
          // only come from the dark quad (r = 0x20) showing through.
          if (p.r < 200 && ++dark <= 3) {
            ADD_FAILURE() << "scale " << scale << " box at " << box.x << "," << box.y << ": device " << x << "," << y
                          << " " << describe(p);
          }
        }
      }
      EXPECT_EQ(dark, 0) << "scale " << scale;
    }
  }
}

// Opaque squares of four device pixels, red and blue: sharp edges the blur must soften.
std::shared_ptr<const core::Bitmap> checkerboard(std::uint32_t width, std::uint32_t height) {
  auto bitmap = std::make_shared<core::Bitmap>();
  bitmap->width = width;
  bitmap->height = height;
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      // Colours switch every four pixels in both directions, so the 4 × 4 squares alternate red
      // and blue.
      const bool red = (x / 4 + y / 4) % 2 == 0;
      bitmap->pixels.insert(bitmap->pixels.end(), {static_cast<std::uint8_t>(red ? 220 : 20), 40,
                                                   static_cast<std::uint8_t>(red ? 30 : 230), 255});
    }
  }
  return bitmap;
}

Pixel bitmap_pixel(const core::Bitmap& bitmap, std::uint32_t x, std::uint32_t y) {
  // No bounds check, unlike pixel_at; callers keep x and y inside the bitmap.
  const std::uint8_t* p = &bitmap.pixels[(std::size_t{y} * bitmap.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

class Glass : public RendererTest, public ::testing::WithParamInterface<float> {};

TEST_P(Glass, BlursWhatLiesBeneathAndShowsItInTheCorners) {
  const float scale = GetParam();
  const Size logical{100, 80};
  const auto width = static_cast<std::uint32_t>(std::lround(logical.width * scale));
  const auto height = static_cast<std::uint32_t>(std::lround(logical.height * scale));
  // The checkerboard is sized to the whole device target, so it is also the backdrop read at
  // device coordinates.
  const std::shared_ptr<const core::Bitmap> under = checkerboard(width, height);
  const GlassParams params{Rgba{1, 1, 1, 0.3f}, 8, {}};
  const Rect box{15, 12, 60, 44};
  const float radius = 10;

  // Covers the target one device pixel per checkerboard pixel, so what the glass cuts matches what
  // was drawn.
  const Rect everywhere = pixel_exact_rect({0, 0}, {static_cast<float>(width), static_cast<float>(height)}, scale);
  DisplayList list{ImageCommand{new_image_id(), under, everywhere, {}, {}}};
  paint_glass(box, radius, params, {under, 0, 0, new_image_id()}, list);
  const core::Bitmap bitmap = offscreen_.render(list, logical, scale);
  ASSERT_EQ(bitmap.width, width);
  save_png(bitmap, scale == 1 ? "ui_glass_1.png" : "ui_glass_125.png");

  // The glass as made straight from the picture, over the rectangle its bounds round to.
  const core::IntRect rect{static_cast<std::int32_t>(std::lround(box.x * scale)),
                           static_cast<std::int32_t>(std::lround(box.y * scale)),
                           static_cast<std::uint32_t>(std::lround(box.right() * scale) - std::lround(box.x * scale)),
                           static_cast<std::uint32_t>(std::lround(box.bottom() * scale) - std::lround(box.y * scale))};
  const GlassLook look = glass_look(params, radius, scale);
  const std::uint32_t margin = glass_margin(look);
  const core::Bitmap expected =
      make_glass(cut_backdrop(*under, core::inflate_rect(rect, static_cast<std::int32_t>(margin))), margin, look);
  ASSERT_EQ(expected.width, rect.width);
  ASSERT_EQ(expected.height, rect.height);

  // Away from the anti-aliased corners the glass is opaque and drawn 1:1.
  const auto corner = static_cast<std::uint32_t>(std::ceil(radius * scale)) + 1;
  int wrong = 0;
  for (std::uint32_t y = 0; y < rect.height; ++y) {
    for (std::uint32_t x = 0; x < rect.width; ++x) {
      const bool near_x = x < corner || x >= rect.width - corner;
      const bool near_y = y < corner || y >= rect.height - corner;
      // Only the corner squares, near on both axes, are skipped; the edge bands are still checked.
      if (near_x && near_y) continue;
      const Pixel want = bitmap_pixel(expected, x, y);
      const Pixel got = pixel_at(bitmap, rect.x + static_cast<int>(x), rect.y + static_cast<int>(y));
      if (!close_to(got, want) && ++wrong <= 5) {
        ADD_FAILURE() << "glass pixel (" << x << ", " << y << ") scale " << scale << ": " << describe(got)
                      << ", expected " << describe(want);
      }
    }
  }
  EXPECT_EQ(wrong, 0);

  // The outermost corner pixels are cut away: the checkerboard shows through.
  const int last_x = rect.x + static_cast<int>(rect.width) - 1;
  const int last_y = rect.y + static_cast<int>(rect.height) - 1;
  for (const auto& [x, y] : {std::pair{rect.x, rect.y}, std::pair{last_x, rect.y}, std::pair{rect.x, last_y},
                             std::pair{last_x, last_y}}) {
    const Pixel want = bitmap_pixel(*under, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    EXPECT_TRUE(close_to(pixel_at(bitmap, x, y), want)) << "corner (" << x << ", " << y << ") scale " << scale;
  }
  // And outside the glass nothing changed.
  EXPECT_EQ(pixel_at(bitmap, rect.x - 1, rect.y + 20), bitmap_pixel(*under, rect.x - 1, rect.y + 20));
}

INSTANTIATE_TEST_SUITE_P(Scales, Glass, ::testing::Values(1.0f, 1.25f));

TEST_F(RendererTest, StillGlassIsMadeAndUploadedOnce) {
  std::unique_ptr<Offscreen::Kept> kept = offscreen_.keep_target({40, 30}, 1);
  ASSERT_NE(kept, nullptr);
  DisplayList list;
  paint_glass({5, 5, 20, 15}, 4, GlassParams{Rgba{0, 0, 0, 0.5f}, 6, {}}, {checkerboard(40, 30), 0, 0, new_image_id()},
              list);
  const core::Bitmap first = offscreen_.render(*kept, list, 1);
  // One glass bitmap was made for the single glass command.
  EXPECT_EQ(kept->bitmaps.glass.size(), 1u);
  // The second frame looks identical and adds no glass bitmap.
  EXPECT_EQ(offscreen_.render(*kept, list, 1), first);
  EXPECT_EQ(kept->bitmaps.glass.size(), 1u);
  // Frames without the glass let its bitmap go.
  for (int i = 0; i < 5; ++i) offscreen_.render(*kept, {}, 1);
  EXPECT_EQ(kept->bitmaps.glass.size(), 0u);
}

TEST_F(RendererTest, IconStrokesInTheTint) {
  // A 24-unit icon drawn into 48 logical pixels, so every unit is 2 logical pixels and the 2-unit
  // stroke is 4 wide.
  const auto icon = parse_svg_icon(
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" )"
      R"(stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round">)"
      R"(<path d="M4 12h16"/><circle cx="12" cy="12" r="8"/></svg>)");
  ASSERT_TRUE(icon);
  DisplayList list;
  paint_icon(icon.value(), {0, 0, 48, 48}, rgb(0xFF0000), list);
  const core::Bitmap bitmap = offscreen_.render(list, {48, 48}, 1.25f);
  save_png(bitmap, "ui_icon.png");
  EXPECT_PIXEL(bitmap, 24, 24, 1.25f, kRed);  // the line through the middle
  EXPECT_PIXEL(bitmap, 24, 8, 1.25f, kRed);   // the circle's top, 2 x 8 from the centre
  // y = 16 lies between the circle's top (8) and the line (24), inside the unfilled circle.
  EXPECT_PIXEL(bitmap, 24, 16, 1.25f, kWhite);  // inside, not filled
  EXPECT_PIXEL(bitmap, 2, 2, 1.25f, kWhite);
}

// The darkest channel sum in a region, and how many pixels are clearly inked.
int inked(const core::Bitmap& bitmap, int x0, int y0, int x1, int y1) {
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const Pixel p = pixel_at(bitmap, x, y);
      // A pixel counts as inked when all three channels are below 128; the function returns that
      // count.
      if (p.r < 128 && p.g < 128 && p.b < 128) ++count;
    }
  }
  return count;
}

TEST_F(RendererTest, TextInksItsBoxOnly) {
  const Font font{"Manrope", 24, 600};
  // Measuring first gives the box the text needs, so any ink outside it is an error.
  const Size size = offscreen_.text().measure("Hello", font, TextWrap::NoWrap, std::nullopt);
  const DisplayList list{TextCommand{{20, 20, size.width, size.height}, "Hello", font, rgb(0x000000), TextWrap::NoWrap}};
  const core::Bitmap bitmap = offscreen_.render(list, {200, 80}, 1);
  save_png(bitmap, "ui_text.png");
  const int x1 = 20 + static_cast<int>(size.width);
  const int y1 = 20 + static_cast<int>(size.height);
  EXPECT_GT(inked(bitmap, 20, 20, x1, y1), 80);
  // The 2-pixel gaps around the box allow for anti-aliasing.
  EXPECT_EQ(inked(bitmap, 0, 0, 200, 18), 0);
  EXPECT_EQ(inked(bitmap, x1 + 2, 0, 200, 80), 0);
  EXPECT_EQ(inked(bitmap, 0, y1 + 2, 200, 80), 0);
}

TEST_F(RendererTest, WrappedTextFillsItsLinesAndEllipsisStopsAtTheBox) {
  const Font font{"Manrope", 20, 400};
  const std::string words = "alpha beta gamma delta";
  const Size wrapped = offscreen_.text().measure(words, font, TextWrap::Wrap, 120);
  const float line = offscreen_.text().measure("alpha", font, TextWrap::NoWrap, std::nullopt).height;
  // The text must wrap to at least two lines within width 120; the 0.01 allows for float error.
  ASSERT_GE(wrapped.height, 2 * line - 0.01f);
  const DisplayList list{
      TextCommand{{10, 10, wrapped.width, wrapped.height}, words, font, rgb(0x000000), TextWrap::Wrap},
      TextCommand{{200, 10, 90, line}, words, font, rgb(0x000000), TextWrap::Ellipsis},
  };
  const core::Bitmap bitmap = offscreen_.render(list, {320, 160}, 1);
  save_png(bitmap, "ui_text_wrap.png");
  const int first_line = static_cast<int>(10 + line);
  EXPECT_GT(inked(bitmap, 10, 10, 10 + static_cast<int>(wrapped.width), first_line), 40);
  EXPECT_GT(inked(bitmap, 10, first_line, 10 + static_cast<int>(wrapped.width), first_line + static_cast<int>(line)), 40);
  // Nothing past the wrapped block, up to the ellipsis box at x = 200.
  EXPECT_EQ(inked(bitmap, 12 + static_cast<int>(wrapped.width), 0, 195, 160), 0);
  // The cut line keeps within its 90 pixels, on one line.
  EXPECT_GT(inked(bitmap, 200, 10, 290, first_line), 40);
  EXPECT_EQ(inked(bitmap, 292, 0, 320, 160), 0);
  // The ellipsis text stays on a single line: nothing below its first line.
  EXPECT_EQ(inked(bitmap, 200, first_line + 2, 320, 160), 0);
}

TEST_F(RendererTest, TextFadesWithItsGroup) {
  const Font font{"Manrope", 40, 600};
  const DisplayList list{PushOpacityCommand{0.3f},
                         TextCommand{{10, 10, 180, 60}, "IIII", font, rgb(0x000000), TextWrap::NoWrap},
                         PopOpacityCommand{}};
  const core::Bitmap bitmap = offscreen_.render(list, {200, 80}, 1);
  // Black at 0.3 never gets below 128, so no pixel counts as inked.
  EXPECT_EQ(inked(bitmap, 0, 0, 200, 80), 0);
  int darkest = 255;
  // Only the red channel is scanned, every fourth byte.
  for (std::uint32_t i = 0; i < bitmap.pixels.size(); i += 4) darkest = std::min<int>(darkest, bitmap.pixels[i]);
  // 255 × 0.7 = 178.5; the 6 allows for anti-aliasing.
  EXPECT_NEAR(darkest, 179, 6);  // 70% of white left by black at 30%
}

// A scene through the whole frame pipeline: laid out with DirectWrite's measurements, painted,
// replayed. Written to ui_scene.png for a look.
TEST_F(RendererTest, SceneThroughTheFramePipeline) {
  Element root =
      div().size_full().bg(rgb(0xF4F5F7)).padding(16).gap(12).text_colour(rgb(0x15181B)).font_family("Manrope").text_size(14)
          .child(div().flex_row().gap(8).items_center()
                     .child(div().id("save").padding_x(14).h(32).flex_row().items_center().rounded(8).bg(rgb(0x3366FF))
                                .text_colour(rgb(0xFFFFFF)).font_weight(600).child("Save"))
                     .child(div().padding_x(14).h(32).flex_row().items_center().rounded(8).border(1)
                                .border_colour(rgb(0xC4C8CC)).bg(rgb(0xFFFFFF)).font_weight(500).child("Cancel")))
          .child(div().w(180).text_wrap(TextWrap::Ellipsis).child("A single line that is far too long to fit"))
          .child(div().w(180).child("Wrapped text breaks at spaces to stay inside its box."))
          .child(div().opacity(0.5f).h(24).w(180).bg(rgb(0x000000)).rounded(Corners{12, 0, 12, 0}))
          .child(div().h(40).w(180).overflow_hidden().bg(rgb(0xFFFFFF))
                     .child(div().absolute().top(px(-20)).left(px(150)).size(60).rounded(30).bg(rgb(0xFF0000))));
  const ResolvedText window_text{Font{"Manrope", 14, 400}, rgb(0x000000), TextWrap::Wrap};
  // Lays the tree out with the shared text system's measurements and paints it into a display
  // list.
  const Frame frame = render_frame(std::move(root), InteractionState{}, {320, 320}, offscreen_.text(), window_text);
  const core::Bitmap bitmap = offscreen_.render(frame.painted.list, {320, 320}, 1.25f);
  // 320 × 1.25 = 400.
  ASSERT_EQ(bitmap.width, 400u);
  save_png(bitmap, "ui_scene.png");
  // The blue button holds white text.
  int white_in_button = 0;
  int blue_in_button = 0;
  // Logical 16–60 × 20–48 is scaled by 5/4 in integer arithmetic, giving device columns 20–74 and
  // rows 25–59.
  for (int y = 20 * 5 / 4; y < 48 * 5 / 4; ++y) {
    for (int x = 16 * 5 / 4; x < 60 * 5 / 4; ++x) {
      const Pixel p = pixel_at(bitmap, x, y);
      if (p.r > 230 && p.g > 230 && p.b > 230) ++white_in_button;
      // Tolerance 3 for the button's 0x3366FF fill.
      if (close_to(p, Pixel{0x33, 0x66, 0xFF, 255}, 3)) ++blue_in_button;
    }
  }
  EXPECT_GT(white_in_button, 20);
  EXPECT_GT(blue_in_button, 400);
}

}  // namespace
}  // namespace nesk::ui::testing
