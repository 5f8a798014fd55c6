/*
 * Checks pointer input through the fixture's press, move, release and drag helpers. In the Overlay
 * stage this covers picking a region, a window or a display. In the Editing stage it covers
 * drawing, selecting, moving, resizing and opening text, plus handle_hit and rect_from_handle
 * called directly. Pointer coordinates are window pixels, and desktop x is window x minus 400 in
 * small_desktop. The checks cover how picks round and clamp, which drawings are kept, one undo
 * step per gesture, dirty rectangles, and how a lost release, deactivation or a second press ends
 * a gesture.
 */
#include <algorithm>
#include <optional>

#include "core/document/annotation_geometry.h"
#include "core/document/text.h"
#include "input_fixture.h"
#include "studio/editor/input/handle_geometry.h"

namespace nesk::studio::editor {
namespace {

using core::IntRect;
using core::Point;
using core::Tool;

// In the first case the anchor (100.3,100.2) rounds to (100,100) and the end x of 99.4 gives a
// 1-wide span, from 99 to 100. In the fourth, an end x of 1300 is clamped to the 1200-wide
// desktop, so the width is 200. In the last, Shift's square is cut to the 100 pixels left below
// the anchor (600 − 500).
TEST_F(InputFixture, RegionDragPicksWhatTheRoundedAnchorAndTheClampedEndSpan) {
  const struct {
    Point from, to;
    bool shift;
    std::optional<IntRect> picked;  // none: nothing, the overlay stays
  } cases[] = {
      {{100.3f, 100.2f}, {99.4f, 300}, false, IntRect{99, 100, 1, 200}},
      {{50, 50}, {50, 50}, false, std::nullopt},                         // a click picks nothing
      {{50.4f, 50.4f}, {50.4f, 50.4f}, false, IntRect{50, 50, 1, 1}},    // what the anchor's rounding leaves
      {{1000, 500}, {1300, 520}, false, IntRect{1000, 500, 200, 20}},    // clamped to the desktop
      {{1000, 500}, {1300, 520}, true, IntRect{1000, 500, 100, 100}},    // a square, shrunk to fit
  };
  for (const auto& c : cases) {
    Editor& e = overlay();
    host.calls.clear();
    drag(c.from, c.to, c.shift);
    // The default settings copy on Done only, so loading the pick copies nothing.
    EXPECT_EQ(host.effects(), std::vector<std::string>{"focus canvas"}) << c.from.x;
    EXPECT_TRUE(idle());
    if (!c.picked) {
      EXPECT_EQ(e.stage(), EditorStage::Overlay) << c.from.x;
      continue;
    }
    ASSERT_EQ(e.stage(), EditorStage::Editing) << c.from.x;
    EXPECT_EQ(doc().crop, *c.picked) << c.from.x;
    // The document shares the capture's bitmap and does not hold a copy of it.
    EXPECT_EQ(doc().image, e.capture.image) << "the frozen desktop itself";
    EXPECT_TRUE(doc().annotations.empty());
    // Loading a pick does not count as an edit, so the revision stays 0.
    EXPECT_EQ(doc().revision, 0u);
  }
}

TEST_F(InputFixture, WindowModePicksTheTopmostWindowUnderThePointerOrSaysChooseOne) {
  Editor& e = overlay(core::CaptureMode::Window);
  // Top spans desktop x 100..300 and Below spans −200..300, so desktop x 700 is in neither window.
  press(1100, 500);  // desktop (700, 500): a gap between windows
  EXPECT_EQ(e.toast, "Choose a visible window");
  EXPECT_FALSE(e.capturing_window);
  press(550, 150);  // desktop (150, 150): inside both, Top above Below
  EXPECT_EQ(e.toast, "Capturing window…") << "the hint gives way";
  EXPECT_TRUE(e.capturing_window);
  EXPECT_FALSE(e.document) << "the picture arrives later";
  // Top's frame, not Below's (-200,50).
  EXPECT_EQ(host.effects(), (std::vector<std::string>{"focus canvas", "focus canvas", "capture window at 100,100"}));
  host.calls.clear();
  // A press while the capture runs is ignored, so it causes no host call at all.
  press(300, 100);
  EXPECT_TRUE(host.calls.empty()) << "a press while the capture runs is ignored";
  EXPECT_TRUE(e.capturing_window);
}

TEST_F(InputFixture, ScreenModeLoadsTheDisplayUnderThePointer) {
  Editor& e = overlay(core::CaptureMode::Screen);
  // Window (10,400) is desktop (−390,400). The left display is only 300 tall, so no display
  // contains this point and nothing loads.
  press(10, 400);  // below the short left display: none
  EXPECT_FALSE(e.document);
  press(450, 10);
  EXPECT_EQ(host.effects(), (std::vector<std::string>{"focus canvas", "focus canvas"}));
  ASSERT_EQ(e.stage(), EditorStage::Editing);
  // Window (450,10) is desktop (50,10), on the main display. Its desktop rect (0,0,800,600)
  // becomes (400,0,800,600) in window pixels.
  EXPECT_EQ(doc().crop, (IntRect{400, 0, 800, 600})) << "the main display, in window pixels";
  EXPECT_EQ(doc().image, e.capture.image);
}

TEST_F(InputFixture, OverlayHoverRedrawsOnlyWhenTheHighlightChangesAndOncePerFrame) {
  Editor& e = overlay(core::CaptureMode::Window);
  // The pointer is set directly at desktop (120,120), inside Top.
  e.pointer = {520, 120};  // in Top
  const auto redraws = [&] { return std::count(host.calls.begin(), host.calls.end(), "redraw"); };
  move(560, 160, false, false);
  EXPECT_EQ(redraws(), 0) << "still over the same window";
  // Desktop (−50,120) lies only in Below, since Top starts at x 100.
  move(350, 120, false, false);  // Below
  EXPECT_EQ(redraws(), 1);
  // A frame is already pending, so no new redraw is asked for until overlay_refreshed.
  move(1100, 500, false, false);  // no window: a change, but a frame is already asked for
  EXPECT_EQ(redraws(), 1);
  overlay_refreshed(e);
  move(350, 120, false, false);
  EXPECT_EQ(redraws(), 2);

  overlay_refreshed(e);
  e.capture_mode = core::CaptureMode::Screen;
  // Desktop x −20 stays on the left display, while desktop x 20 is on the main one.
  move(380, 120, false, false);  // same display
  EXPECT_EQ(redraws(), 2);
  move(420, 120, false, false);  // the next display
  EXPECT_EQ(redraws(), 3);
}

TEST_F(InputFixture, DrawingKeepsOrDiscardsByKindAndCommitsOneStep) {
  const struct {
    Tool tool;
    Point from, to;
    bool kept;
  } cases[] = {
      {Tool::Rectangle, {200, 100}, {260, 150}, true},
      {Tool::Rectangle, {200, 100}, {200, 100}, false},  // same whole pixel: empty, no trace
      {Tool::Ellipse, {300, 300}, {300, 300}, false},
      {Tool::Pixelate, {300, 300}, {300, 340}, false},  // no width
      {Tool::Blur, {200.5f, 100.5f}, {200.5f, 100.5f}, true},  // a 1 × 1 box
      {Tool::Line, {200, 100}, {200, 100}, true},              // a zero-length line stays
      {Tool::Arrow, {200, 100}, {400, 120}, true},
      {Tool::Highlighter, {200, 100}, {260, 100}, true},
      {Tool::Rectangle, {50, 40}, {260, 150}, false},  // pressed outside the crop: nothing starts
  };
  // Each case stages a fresh editor with the default crop {100,50,600,400}.
  for (const auto& c : cases) {
    Editor& e = editing();
    e.tool = c.tool;
    drag(c.from, c.to);
    EXPECT_TRUE(idle());
    EXPECT_EQ(doc().annotations.size(), c.kept ? 1u : 0u) << static_cast<int>(c.tool) << " " << c.to.x;
    EXPECT_EQ(doc().undo_stack.size(), c.kept ? 1u : 0u) << static_cast<int>(c.tool);
    // A kept drawing ends at the pointer's x and uses the default ink and that tool's default
    // size.
    if (c.kept) {
      EXPECT_EQ(doc().annotations[0].x1, c.to.x);
      EXPECT_EQ(doc().annotations[0].color, DEFAULT_INK);
      EXPECT_EQ(doc().annotations[0].size, DEFAULT_TOOL_SIZES[static_cast<std::size_t>(c.tool)]);
      EXPECT_TRUE(e.dirty);
    }
  }
}

// The start rounds to whole pixels, so (200.4,100.6) becomes (200,101). The far corner is clamped
// to the crop's end, (100+600, 50+400) = (700,450).
TEST_F(InputFixture, BoxesStartOnWholePixelsInsideTheCropAndShiftMakesThemSquare) {
  Editor& e = editing();
  e.tool = Tool::Rectangle;
  press(200.4f, 100.6f);
  move(300, 130, true);
  const core::Annotation& a = doc().annotations.back();
  EXPECT_EQ((Point{a.x0, a.y0}), (Point{200, 101}));
  EXPECT_EQ(a.x1 - a.x0, a.y1 - a.y0) << "Shift: a square";
  move(900, 800);
  EXPECT_EQ((Point{a.x1, a.y1}), (Point{700, 450})) << "kept inside the crop";
}

// Numbers 1, 2 and 5 are placed, so the next is 6, one past the largest, and not 4, one past the
// count.
TEST_F(InputFixture, StepNumbersCountOnFromTheLargestAndEnterHistoryAtThePress) {
  Editor& e = editing();
  for (std::uint32_t n : {1u, 2u, 5u}) {
    core::Annotation s = core::new_annotation(Tool::StepNumber, 150.0f + static_cast<float>(n) * 40, 300, 32, core::Rgb{});
    s.number = n;
    place(s);
  }
  e.tool = Tool::StepNumber;
  press(500, 120);
  EXPECT_TRUE(idle());
  EXPECT_EQ(doc().annotations.back().number, 6u);
  // The step annotation commits at the press: 3 places plus 1 step. The release adds no step.
  EXPECT_EQ(doc().undo_stack.size(), 4u);
  release(500, 120);
  EXPECT_EQ(doc().undo_stack.size(), 4u);

  doc().annotations.clear();
  // With no step annotations left, numbering starts again at 1.
  press(500, 120);
  EXPECT_EQ(doc().annotations.back().number, 1u);
}

TEST_F(InputFixture, FreehandSkipsShortMovesAndAddsTheEndOnlyWhenFarEnough) {
  Editor& e = editing();
  e.tool = Tool::Brush;
  press(200, 200);
  host.calls.clear();
  e.dirty.reset();
  // This move is 0.6 from the first point and is dropped.
  move(200.6f, 200);
  EXPECT_EQ(doc().annotations[0].points.view().size(), 1u);
  EXPECT_TRUE(host.calls.empty()) << "a dropped move does not even redraw";
  move(201.4f, 200);
  EXPECT_EQ(doc().annotations[0].points.view().size(), 2u);
  // With a growth of 7, x runs from 200.6 − 7 (193) to 201.4 + 7 (209), giving width 16. y runs
  // from 193 to 207, giving height 14.
  EXPECT_EQ(e.dirty, (IntRect{193, 193, 16, 14})) << "the segment from the last pointer grown by size + 3";
  release(201.8f, 200);  // 0.4 from the last point: not added
  EXPECT_EQ(doc().annotations[0].points.view().size(), 2u);
  EXPECT_EQ(doc().annotations[0].x1, 201.8f);
  // A move 0.6 away was dropped, yet a release 0.6 away is added, so the end of a stroke counts at
  // a shorter distance than a move.
  press(300, 300);
  release(300.6f, 300);  // 0.6 from the last point: added
  EXPECT_EQ(doc().annotations[1].points.view().size(), 2u);
}

TEST_F(InputFixture, ShiftSnapsALineAtOnceWithoutMovingThePointer) {
  Editor& e = editing();
  e.tool = Tool::Line;
  press(200, 200);
  move(300, 210);
  // Shift snaps the line from (200,200) toward (300,210) to level at once, without any move.
  // Releasing Shift restores the pointer's own end.
  on_modifiers(e, mods(true));
  EXPECT_EQ(doc().annotations[0].y1, 200) << "snapped level";
  EXPECT_TRUE(e.shift);
  on_modifiers(e, mods(false));
  EXPECT_EQ((Point{doc().annotations[0].x1, doc().annotations[0].y1}), (Point{300, 210}));
  release(300, 210);
  EXPECT_EQ(doc().undo_stack.size(), 1u);
}

TEST_F(InputFixture, SelectGrabsAnnotationHandlesThenCropHandlesThenTheTopmostAnnotation) {
  Editor& e = editing();
  // Annotation 0's top-left corner coincides with the crop's top-left corner at (100,50).
  place(box(Tool::Rectangle, 100, 50, 300, 200));  // shares the crop's top-left corner
  place(box(Tool::Rectangle, 250, 150, 400, 300));
  e.selection = 0;
  press(100, 50);
  EXPECT_TRUE(std::holds_alternative<gesture::ResizeAnnotation>(e.gesture)) << "the annotation's handle wins";
  // Grabbing the annotation's corner also sets crop_handle to TopLeft, the handle the arrow keys
  // remember.
  EXPECT_EQ(e.crop_handle, Handle::TopLeft);
  release(100, 50);
  EXPECT_EQ(doc().undo_stack.size(), 2u) << "a resize that changed nothing records nothing";

  press(700, 450);  // the crop's bottom-right corner, but with a selection crop handles are not tried
  EXPECT_TRUE(idle());
  EXPECT_FALSE(e.selection) << "and the corner lies outside the half-open crop";
  press(700, 250);
  EXPECT_TRUE(std::holds_alternative<gesture::ResizeCrop>(e.gesture));
  EXPECT_EQ(e.crop_handle, Handle::Right);
  release(700, 250);

  // (275,175) lies in both boxes. The later one, index 1, is selected and starts a Move.
  press(275, 175);  // inside both: the later one is on top
  EXPECT_EQ(e.selection, 1u);
  EXPECT_TRUE(std::holds_alternative<gesture::Move>(e.gesture));
  release(275, 175);
  press(600, 400);  // empty picture inside the crop
  EXPECT_FALSE(e.selection);
  e.selection = 1;
  // A press outside the crop clears the selection.
  press(20, 20);  // outside the crop
  EXPECT_FALSE(e.selection);
}

TEST_F(InputFixture, DoubleClickOpensATextForEditingAndOnlyMovesOtherKinds) {
  Editor& e = editing();
  core::Annotation t = core::new_annotation(Tool::Text, 200, 100, 24, core::Rgb{});
  t.text = "Hi there";
  place(t);
  place(box(Tool::Rectangle, 400, 300, 500, 400));
  // A double click inside the text opens the field with the text's current words and edits
  // annotation 0 itself, keeping a copy of the original.
  press(205, 110, false, 2);
  EXPECT_EQ(host.effects(), (std::vector<std::string>{"focus canvas", "open field"}));
  EXPECT_EQ(host.field_text, "Hi there");
  ASSERT_TRUE(e.text_edit);
  const auto* target = std::get_if<ExistingText>(&e.text_edit->target);
  ASSERT_TRUE(target) << "the text itself, not a new one";
  EXPECT_EQ(target->index, 0u);
  EXPECT_EQ(target->original, t);
  EXPECT_EQ(e.text_edit->pos, (Point{200, 100})) << "at the text's origin, not the pointer";
  EXPECT_TRUE(idle());
  host.calls.clear();
  host.field_text = "Hi again";
  // A double click on the rectangle first commits the open entry, changing annotation 0's text as
  // a third step. It then only starts a Move of index 1.
  press(450, 350, false, 2);
  // commit_text focuses the canvas before letting the field go; then the press focuses it again.
  EXPECT_EQ(host.effects(), (std::vector<std::string>{"focus canvas", "release field", "focus canvas"}));
  EXPECT_FALSE(e.text_edit) << "the open entry is committed first";
  EXPECT_EQ(doc().annotations[0].text, "Hi again");
  EXPECT_EQ(doc().undo_stack.size(), 3u);
  ASSERT_TRUE(std::holds_alternative<gesture::Move>(e.gesture));
  EXPECT_EQ(std::get<gesture::Move>(e.gesture).index, 1u);
}

TEST_F(InputFixture, MovingStopsAtTheImageEdgeAndIsOneStep) {
  Editor& e = editing();
  place(box(Tool::Rectangle, 400, 300, 500, 400));
  press(450, 350);
  move(460, 355);
  move(5000, 355);  // the pointer is clamped to the 1200-wide image
  // The pointer stops at x 1200, so the box moves 1200 − 450 = 750 and x0 becomes 1150.
  EXPECT_EQ(doc().annotations[0].x0, 400 + (1200 - 450));
  release(5000, 355);
  EXPECT_EQ(doc().undo_stack.size(), 2u);
  EXPECT_EQ(doc().undo_stack.back().annotations[0].x0, 400) << "the snapshot is the press's";
  EXPECT_TRUE(e.dirty);
}

TEST_F(InputFixture, ResizingFitsTheBoxAndTheCropStopsOnePixelShortInsideTheImage) {
  Editor& e = editing();
  place(box(Tool::Rectangle, 200, 100, 300, 200));
  e.selection = 0;
  drag({300, 200}, {350, 260});
  EXPECT_EQ(core::annotation_bounds(doc().annotations[0], core::measure_text), (IntRect{200, 100, 150, 160}));

  e.selection.reset();
  // The right edge is clamped to 1200, so the width is 1100. The bottom edge stops one pixel below
  // the top, so the height is 1.
  drag({700, 450}, {5000, -50});  // right past the image, bottom past the top edge
  EXPECT_EQ(doc().crop, (IntRect{100, 50, 1100, 1}));
  drag({100, 50}, {900, 800});  // top-left past the opposite corner
  EXPECT_EQ(doc().crop, (IntRect{900, 50, 300, 1})) << "the top edge stays one pixel above the bottom";
  // Four steps: the place, the annotation resize and the two crop resizes.
  EXPECT_EQ(doc().undo_stack.size(), 4u);
}

// The third argument is the reach around each handle. At (2,2) with reach 5 several handles are in
// range, and TopLeft is chosen as first in order.
TEST(HandleGeometry, HitsInPriorityOrderAndEdgesNeverCross) {
  const IntRect r{0, 0, 10, 10};
  EXPECT_EQ(handle_hit(1, 1, 3, r), Handle::TopLeft);
  EXPECT_EQ(handle_hit(5, 10, 0.5f, r), Handle::Bottom);
  EXPECT_EQ(handle_hit(5, 5, 3, r), std::nullopt);
  EXPECT_EQ(handle_hit(2, 2, 5, r), Handle::TopLeft) << "several within reach: the first in order";
  // Dragging Right to −20 stops one pixel past the left edge, and the y value is ignored. For
  // TopLeft, 3.5 rounds to 4 (width 10 − 4 = 6) and −2.5 to −3 (height 10 + 3 = 13).
  EXPECT_EQ(rect_from_handle(r, Handle::Right, -20, 99), (IntRect{0, 0, 1, 10}));
  EXPECT_EQ(rect_from_handle(r, Handle::TopLeft, 3.5f, -2.5f), (IntRect{4, -3, 6, 13}));
}

TEST_F(InputFixture, AMoveWithoutTheButtonEndsTheGestureWhereThePointerWasLast) {
  Editor& e = editing();
  e.tool = Tool::Rectangle;
  press(200, 100);
  move(260, 150);
  // A move with the button up ends the draw as if released at the last held position, (260,150),
  // committing one step.
  move(400, 400, false, false);  // the release never arrived
  EXPECT_TRUE(idle());
  EXPECT_EQ((Point{doc().annotations[0].x1, doc().annotations[0].y1}), (Point{260, 150}));
  EXPECT_EQ(doc().undo_stack.size(), 1u);
}

TEST_F(InputFixture, DeactivationCancelsAGestureAndRestoresItsSnapshot) {
  Editor& e = editing();
  place(box(Tool::Rectangle, 400, 300, 500, 400));
  press(450, 350);
  move(480, 380);
  // Deactivation puts the moved box back at x0 400 and records no step.
  on_deactivated(e);
  EXPECT_TRUE(idle());
  EXPECT_EQ(doc().annotations[0].x0, 400);
  EXPECT_EQ(doc().undo_stack.size(), 1u);

  Editor& o = overlay();
  press(10, 10);
  move(300, 300);
  on_deactivated(o);
  release(300, 300);
  EXPECT_FALSE(o.document) << "the cancelled drag picks nothing";
}

// A press that arrives while a gesture runs (its release was lost) ends that gesture first, as a
// release at the last position: its edit is kept as one step.
TEST_F(InputFixture, APressDuringAGestureCommitsItFirst) {
  Editor& e = editing();
  e.tool = Tool::Rectangle;
  press(200, 100);
  move(260, 150);
  // The lost release is treated as a release at (260,150), which commits the first rectangle. The
  // new press starts its own Draw, which adds its annotation right away.
  press(400, 300);
  ASSERT_EQ(doc().annotations.size(), 2u);
  EXPECT_EQ((Point{doc().annotations[0].x1, doc().annotations[0].y1}), (Point{260, 150}));
  EXPECT_EQ(doc().undo_stack.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<gesture::Draw>(e.gesture));
  release(420, 330);
  EXPECT_EQ(doc().undo_stack.size(), 2u);

  Editor& o = overlay();
  press(10, 10);
  move(300, 300);
  // In the Overlay stage a second press only restarts the region drag from the new anchor.
  press(50, 60);  // a region drag just starts over
  EXPECT_FALSE(o.document);
  ASSERT_TRUE(std::holds_alternative<gesture::DragRegion>(o.gesture));
  EXPECT_EQ(std::get<gesture::DragRegion>(o.gesture).anchor, (Point{50, 60}));
}

// How far a blur reaches is the renderer's own margin: a size-60 blur reads 162 pixels around
// (σ is capped at 40), not ⌈4 · 60⌉ + 2 = 242.
TEST_F(InputFixture, DrawingOverABlurWidensTheDirtyAreaByTheBlursMargin) {
  Editor& e = editing({0, 0, 1200, 600});
  core::Annotation blur = box(Tool::Blur, 100, 100, 1100, 500);
  blur.size = 60;
  place(blur);
  e.tool = Tool::Line;
  e.sizes[static_cast<std::size_t>(Tool::Line)] = 1;
  e.dirty.reset();
  press(600, 300);
  const IntRect d = core::paint_bounds(doc().annotations.back(), core::measure_text);
  // The line's paint bounds, widened by the blur's margin of 162, are kept within the blur's own
  // rectangle {100,100,1000,400}.
  EXPECT_EQ(e.dirty, core::intersect_rect(core::inflate_rect(d, 162), {100, 100, 1000, 400}));
}

}  // namespace
}  // namespace nesk::studio::editor
