/*
 * Tests paint_canvas and loupe_origin on hand-built CanvasFrames. Each test paints into a display
 * list, picks out the commands of one kind in emitted order, and checks their count, bounds and
 * colours. The cases cover the dim over the window, the bands around a highlight, the border and
 * handles, a selection outline, and the loupe's placement and drawing.
 */
#include "studio/editor/view/canvas_paint.h"

#include <gtest/gtest.h>

#include "../command_fixture.h"

namespace nesk::studio::editor {
namespace {

struct CanvasPaint : CommandFixture {};

// Filters the display list with std::get_if and keeps the order, so an index counts only commands
// of type T in the order paint_canvas emitted them.
template <class T>
std::vector<T> commands(const ui::DisplayList& list) {
  std::vector<T> out;
  for (const ui::DrawCommand& c : list) {
    if (const T* t = std::get_if<T>(&c)) out.push_back(*t);
  }
  return out;
}

// A frame of the given bounds and scale over a noisy desktop. Everything else is left at its
// defaults, so there is no highlight, no selection and no loupe unless a test sets them.
CanvasFrame frame_of(core::IntRect bounds, float scale) {
  CanvasFrame f;
  f.bounds = bounds;
  f.scale = scale;
  f.desktop_image = std::make_shared<const core::Bitmap>(testing::noisy_picture(bounds.width, bounds.height));
  return f;
}

TEST_F(CanvasPaint, OverlayWithoutAHighlightDimsTheWholeWindowLightly) {
  CanvasFrame f = frame_of({0, 0, 800, 600}, 1);
  ui::DisplayList list;
  paint_canvas(f, list);
  const auto fills = commands<ui::FillRectCommand>(list);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].bounds, (ui::Rect{0, 0, 800, 600}));
  // Without a highlight, the whole window gets a single fill at alpha 0.16.
  EXPECT_FLOAT_EQ(fills[0].color.a, 0.16f);
  EXPECT_TRUE(commands<ui::QuadCommand>(list).empty());
}

TEST_F(CanvasPaint, AHighlightGetsFourBandsABorderAndHandlesWithSelect) {
  CanvasFrame f = frame_of({0, 0, 800, 600}, 1.25f);
  f.highlight = core::IntRect{100, 50, 200, 100};
  f.editing = f.handles = true;
  ui::DisplayList list;
  paint_canvas(f, list);
  const auto fills = commands<ui::FillRectCommand>(list);
  ASSERT_EQ(fills.size(), 4u);
  // Rectangles are given in physical pixels and divided by the scale. The top band covers rows 0
  // to 50, so it is 40 logical pixels high at 1.25.
  EXPECT_EQ(fills[0].bounds, (ui::Rect{0, 0, 800 / 1.25f, 50 / 1.25f}));
  // The bottom band starts at 50 + 100 = 150 and runs the remaining 600 - 150 = 450 physical rows.
  EXPECT_EQ(fills[1].bounds, (ui::Rect{0, 150 / 1.25f, 800 / 1.25f, 450 / 1.25f}));
  // With a highlight the bands dim more heavily: 0.43 against 0.16.
  EXPECT_FLOAT_EQ(fills[0].color.a, 0.43f);
  const auto quads = commands<ui::QuadCommand>(list);
  ASSERT_EQ(quads.size(), 9u);  // the border and eight handles
  EXPECT_FLOAT_EQ(quads[0].border_widths.top, 1.25f);
  // The first handle is a 7x7 square centred on the highlight's top-left corner: 100 / 1.25 = 80,
  // and 80 - 3.5 = 76.5.
  EXPECT_EQ(quads[1].bounds, (ui::Rect{100 / 1.25f - 3.5f, 50 / 1.25f - 3.5f, 7, 7}));
}

TEST_F(CanvasPaint, ASelectionTakesTheOutlineAndHandles) {
  CanvasFrame f = frame_of({0, 0, 800, 600}, 1);
  f.highlight = core::IntRect{100, 50, 200, 100};
  f.selection = core::IntRect{120, 60, 10, 10};
  f.editing = f.handles = true;
  ui::DisplayList list;
  paint_canvas(f, list);
  const auto quads = commands<ui::QuadCommand>(list);
  // There is one more quad than in the highlight-only case. quads[1] is the selection outline, and
  // the eight handles move to the selection.
  ASSERT_EQ(quads.size(), 10u);
  EXPECT_EQ(quads[1].bounds, (ui::Rect{120, 60, 10, 10}));
  // The first handle centres on the selection's corner: 120 - 3.5 = 116.5 and 60 - 3.5 = 56.5.
  EXPECT_EQ(quads[2].bounds, (ui::Rect{116.5f, 56.5f, 7, 7}));
}

TEST_F(CanvasPaint, TheLoupeFlipsNearTheRightEdge) {
  CanvasFrame f = frame_of({0, 0, 800, 600}, 1);
  f.pointer = {700, 100};  // 100 px from the right edge: 22 + 85 > 100
  EXPECT_FLOAT_EQ(loupe_origin(f).x, 700 - 99);
  f.pointer = {693, 100};  // 107 px: stays on the right
  // On the right side the loupe sits 22 right and 24 below the pointer: 693 + 22 = 715 and 100 +
  // 24 = 124.
  EXPECT_FLOAT_EQ(loupe_origin(f).x, 715);
  EXPECT_FLOAT_EQ(loupe_origin(f).y, 124);
}

TEST_F(CanvasPaint, TheLoupeDrawsPixelatedWithTicksByLuma) {
  CanvasFrame f = frame_of({0, 0, 200, 200}, 1);
  // Every byte is 255, a uniformly white picture, so the tick colour chosen by luma has a known
  // answer.
  core::Bitmap white{200, 200, std::vector<std::uint8_t>(200 * 200 * 4, 255)};
  f.desktop_image = std::make_shared<const core::Bitmap>(white);
  f.loupe = true;
  f.pointer = {0, 0};
  ui::DisplayList list;
  paint_canvas(f, list);
  const auto images = commands<ui::ImageCommand>(list);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].sampling, ui::ImageSampling::Pixelated);
  // With the pointer at the origin, the loupe image lands at the same 22 and 24 offsets: 77 pixels
  // square with a corner radius of 14.
  EXPECT_EQ(images[0].bounds, (ui::Rect{22, 24, 77, 77}));
  EXPECT_FLOAT_EQ(images[0].radii.top_left, 14);
  const auto fills = commands<ui::FillRectCommand>(list);
  ASSERT_EQ(fills.size(), 5u);  // the dim and four ticks
  // The first tick is a 3x1 bar at 32 and 38 inside the loupe's image.
  EXPECT_EQ(fills[1].bounds, (ui::Rect{22 + 32, 24 + 38, 3, 1}));
  EXPECT_FLOAT_EQ(fills[1].color.l, 0);  // black on white
}

}  // namespace
}  // namespace nesk::studio::editor
