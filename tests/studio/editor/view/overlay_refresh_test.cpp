#include "studio/editor/view/overlay_refresh.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "../command_fixture.h"
#include "core/document/annotation_geometry.h"
#include "core/document/render.h"
#include "core/document/text.h"

namespace nesk::studio::editor {
namespace {

struct OverlayRefresh : CommandFixture {};

// The overlay tiles over the image tiles, composed as the canvas draws them, for the crop.
core::Bitmap composed(const Editor& e) {
  const core::Bitmap& image = *e.document->image;
  core::Bitmap out = image;
  for (const auto& [key, tile] : e.overlay_tiles) {
    for (std::uint32_t row = 0; row < tile.height; ++row) {
      std::copy_n(tile.image->pixels.pixels.data() + std::size_t{row} * tile.width * 4, std::size_t{tile.width} * 4,
                  out.pixels.data() + ((std::size_t{tile.y} + row) * image.width + tile.x) * 4);
    }
  }
  const core::IntRect c = e.document->crop;
  core::Bitmap cut{c.width, c.height, std::vector<std::uint8_t>(std::size_t{c.width} * c.height * 4)};
  for (std::uint32_t row = 0; row < c.height; ++row) {
    std::copy_n(out.pixels.data() + ((std::size_t(c.y) + row) * image.width + c.x) * 4, std::size_t{c.width} * 4,
                cut.pixels.data() + std::size_t{row} * c.width * 4);
  }
  return cut;
}

// A 700 x 600 capture cut to `crop` with a blur, its tiles made, and a freehand stroke of one
// point at `at` started on top.
void start_stroke_over_blur(Editor& e, OverlayScratch& scratch, core::IntRect crop, core::Tool tool, float size,
                            core::Point at) {
  load_capture(e, std::make_shared<const core::Bitmap>(testing::noisy_picture(700, 600)), crop);
  core::Annotation blur = core::new_annotation(core::Tool::Blur, 100, 100, 9, core::Rgb{});
  blur.x1 = 600;
  blur.y1 = 500;
  e.document->annotations.push_back(blur);
  e.dirty = core::IntRect{0, 0, 700, 600};
  refresh_overlay_tiles(e, scratch, [](std::uint64_t) {});
  e.gesture = gesture::Draw{core::current_state(*e.document)};
  core::Annotation stroke = core::new_annotation(tool, at.x, at.y, size, core::Rgb{10, 200, 30});
  stroke.points = core::SharedPoints(std::vector<core::Point>{at});
  e.document->annotations.push_back(stroke);
}

TEST_F(OverlayRefresh, TilesEqualAFreshRenderAndOnlyWhereAnnotationsPaint) {
  Editor e = make();
  load_capture(e, std::make_shared<const core::Bitmap>(testing::noisy_picture(700, 600)), {20, 30, 640, 520});
  core::Annotation line = core::new_annotation(core::Tool::Line, 40, 50, 6, core::Rgb{200, 10, 10});
  line.x1 = 300;
  line.y1 = 60;
  e.document->annotations.push_back(line);
  core::Annotation blur = core::new_annotation(core::Tool::Blur, 250, 200, 9, core::Rgb{});
  blur.x1 = 520;
  blur.y1 = 420;
  e.document->annotations.push_back(blur);
  e.dirty = core::IntRect{0, 0, 700, 600};
  OverlayScratch scratch;
  std::vector<std::uint64_t> released;
  refresh_overlay_tiles(e, scratch, [&](std::uint64_t id) { released.push_back(id); });
  EXPECT_FALSE(e.dirty);
  EXPECT_FALSE(e.overlay_tiles.contains({0, 2}));  // nothing paints there
  EXPECT_TRUE(e.overlay_tiles.contains({0, 0}));
  EXPECT_EQ(composed(e), core::render_cropped(*e.document));

  // Moving the line: its old and new cells are rendered again, the old tiles released.
  const std::size_t before = e.overlay_tiles.size();
  e.document->annotations[0].y0 = e.document->annotations[0].y1 = 300;
  e.dirty = core::IntRect{0, 0, 700, 600};
  refresh_overlay_tiles(e, scratch, [&](std::uint64_t id) { released.push_back(id); });
  EXPECT_EQ(released.size(), before);
  EXPECT_EQ(composed(e), core::render_cropped(*e.document));
}

TEST_F(OverlayRefresh, ADirtyAreaTouchesOnlyItsColumns) {
  Editor e = make();
  load_capture(e, std::make_shared<const core::Bitmap>(testing::noisy_picture(600, 300)), {0, 0, 600, 300});
  core::Annotation box = core::new_annotation(core::Tool::Rectangle, 0, 0, 4, core::Rgb{1, 2, 3});
  box.x1 = 590;
  box.y1 = 290;
  e.document->annotations.push_back(box);
  OverlayScratch scratch;
  e.dirty = core::IntRect{200, 0, 56, 10};
  refresh_overlay_tiles(e, scratch, [](std::uint64_t) {});
  EXPECT_EQ(e.overlay_tiles.size(), 1u);
  e.dirty = core::IntRect{250, 0, 10, 10};
  refresh_overlay_tiles(e, scratch, [](std::uint64_t) {});
  EXPECT_EQ(e.overlay_tiles.size(), 2u);
}

TEST_F(OverlayRefresh, AStrokeBeingDrawnOverABlurComposesOntoItsBaseExactly) {
  Editor e = make();
  OverlayScratch scratch;
  start_stroke_over_blur(e, scratch, {0, 0, 700, 600}, core::Tool::Brush, 6, {80, 80});
  for (int step = 1; step <= 6; ++step) {
    const core::Point p{80.0f + 90 * step, 80.0f + 70 * step};
    e.document->annotations.back().points.edit().push_back(p);
    e.dirty = core::IntRect{0, 0, 700, 600};
    refresh_overlay_tiles(e, scratch, [](std::uint64_t) {});
    EXPECT_TRUE(scratch.drawing);
    EXPECT_FALSE(scratch.bases.empty());
    ASSERT_EQ(composed(e), core::render_cropped(*e.document)) << "step " << step;
  }
  // The gesture ends: the bases go with it.
  e.gesture = gesture::Idle{};
  e.dirty = core::IntRect{0, 0, 10, 10};
  refresh_overlay_tiles(e, scratch, [](std::uint64_t) {});
  EXPECT_TRUE(scratch.bases.empty());
  EXPECT_EQ(composed(e), core::render_cropped(*e.document));
}

// Moves that each invalidate only their own segment, as the pointer does: cells drawn earlier in
// the stroke are composed again only inside that segment, and still equal a fresh render.
TEST_F(OverlayRefresh, AStrokeRefreshedSegmentBySegmentEqualsAFreshRenderOnTheReplacedTilesMemory) {
  struct Case {
    core::Tool tool;
    float size;
  };
  for (const Case c : {Case{core::Tool::Brush, 6}, Case{core::Tool::Highlighter, 18}, Case{core::Tool::Brush, 40}}) {
    Editor e = make();
    OverlayScratch scratch;
    start_stroke_over_blur(e, scratch, {10, 20, 660, 560}, c.tool, c.size, {60, 70});
    e.dirty = core::paint_bounds(e.document->annotations.back(), core::measure_text);
    refresh_overlay_tiles(e, scratch, [](std::uint64_t) {});
    std::size_t taken_over = 0;
    for (int step = 1; step <= 24; ++step) {
      // A zigzag that crosses cell edges and comes back over cells drawn before.
      const core::Point p{60.0f + 25.5f * step, 70.0f + (step % 2 ? 37.25f : 3.5f) * step * 0.5f};
      const core::Point prev = e.document->annotations.back().points.view().back();
      e.document->annotations.back().points.edit().push_back(p);
      const float reach = c.size * 0.5f + 2;
      e.dirty = core::inflate_rect(core::rect_from_points(prev.x, prev.y, p.x, p.y), static_cast<std::int32_t>(reach));
      // Every other move the last frame still holds its tiles, as in the window: those replaced
      // are released, so that no frame draws them again; the others stay as they were.
      std::vector<std::pair<std::shared_ptr<const ui::PixelImage>, core::Bitmap>> held;
      if (step % 2) {
        for (const auto& [key, tile] : e.overlay_tiles) held.emplace_back(tile.image, tile.image->pixels);
      }
      // Cells made during the stroke so far, as the refresh keeps them.
      const auto drawn = scratch.composed;
      std::map<std::pair<std::int32_t, std::int32_t>, std::pair<std::uint64_t, const std::uint8_t*>> before;
      for (const auto& [key, tile] : e.overlay_tiles) before[key] = {tile.image->id, tile.image->pixels.pixels.data()};
      std::set<std::uint64_t> released;
      refresh_overlay_tiles(e, scratch, [&](std::uint64_t id) { released.insert(id); });
      ASSERT_EQ(composed(e), core::render_cropped(*e.document)) << "size " << c.size << ", step " << step;
      std::set<std::uint64_t> current;
      for (const auto& [key, tile] : e.overlay_tiles) current.insert(tile.image->id);
      for (const auto& [image, pixels] : held) {
        if (current.contains(image->id)) {
          ASSERT_EQ(image->pixels, pixels) << "step " << step;
        } else {
          ASSERT_TRUE(released.contains(image->id)) << "step " << step;
        }
      }
      held.clear();
      // A cell drawn earlier in the stroke is redone on the memory of the tile it replaces.
      for (const auto& [key, tile] : e.overlay_tiles) {
        const auto old = before.find(key);
        const auto made = drawn.find(key);
        if (old == before.end() || old->second.first == tile.image->id || made == drawn.end() ||
            made->second != old->second.first) {
          continue;
        }
        EXPECT_EQ(tile.image->pixels.pixels.data(), old->second.second) << "step " << step;
        ++taken_over;
      }
    }
    EXPECT_GT(taken_over, 10u);
  }
}

}  // namespace
}  // namespace nesk::studio::editor
