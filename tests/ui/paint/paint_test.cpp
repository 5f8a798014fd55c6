/*
 * Checks what the painter puts in a rendered frame's display list: command order with clips,
 * opacity and overlays, corner-radius clamping, shadow order, text runs, clip shapes, hitboxes and
 * canvas painting. kinds turns the list into one letter per command, so each test compares the
 * sequence as a short string.
 */
#include "ui/paint/painter.h"

#include <gtest/gtest.h>

#include "render.h"
#include "ui/paint/canvas.h"

namespace nesk::ui {
namespace {

using testing::render;

// The kinds of commands in order, as one letter each: Q quad, S shadow, F fill, C/c clip push
// and pop, O/o opacity push and pop, T text, P path, I image, G glass.
std::string kinds(const DisplayList& list) {
  std::string out;
  // Letters are picked by variant index, so this string must follow the order of DrawCommand's
  // alternatives.
  for (const DrawCommand& c : list) out += "QSFCcOoTPIG"[c.index()];
  return out;
}

TEST(Paint, TreeOrderWithClipsOpacityAndOverlaysLast) {
  const Frame frame = render(
      div().id("root").bg(rgb(0xFFFFFF)).child(
          div().id("panel").opacity(0.5f).overflow_hidden().bg(rgb(0x202020)).h(100)
              .child(div().id("popover").overlay().bg(rgb(0xFF0000)).size(10))
              .child(div().id("inner").bg(rgb(0x00FF00)).h(10).child("hi"))));
  // Root quad, then panel opacity push, panel quad and clip push, then inner quad and its text.
  // The clip and opacity pops follow, and the overlay's quad comes after everything else.
  EXPECT_EQ(kinds(frame.painted.list), "QOQCQTcoQ");
  const auto& overlay = std::get<QuadCommand>(frame.painted.list.back());
  EXPECT_EQ(overlay.background, rgb(0xFF0000));
}

TEST(Paint, RadiiClampToHalfTheShortSideAndShadowsListFirstOnTop) {
  const BoxShadow near{rgb(0).opacity(0.1f), {0, 1}, 3, 0};
  const BoxShadow far{rgb(0).opacity(0.1f), {0, 1}, 2, -1};
  const Frame frame = render(div().items(Align::Start).child(
      div().w(100).h(30).rounded(Corners{9999, 4, 20, 0}).shadow({near, far}).border(1).border_colour(rgb(0x3366FF))));
  ASSERT_EQ(kinds(frame.painted.list), "SSQ");
  // Shadows are painted in reverse of their listed order, so the first one listed lands on top.
  EXPECT_EQ(std::get<ShadowCommand>(frame.painted.list[0]).shadow, far);
  EXPECT_EQ(std::get<ShadowCommand>(frame.painted.list[1]).shadow, near);
  const auto& quad = std::get<QuadCommand>(frame.painted.list[2]);
  // With a 30 px short side, 9999 and 20 both clamp to 15, while 4 and 0 stay.
  EXPECT_EQ(quad.radii, (Corners{15, 4, 15, 0}));
  EXPECT_FALSE(quad.background.has_value());
  EXPECT_EQ(quad.border_widths, Edges::all(1));
}

TEST(Paint, NothingToDrawGivesNoQuad) {
  // A transparent background and a transparent border draw nothing, but the border still
  // takes room, so a focus colour can appear without moving anything.
  const Frame frame = render(div().bg(rgb(0).opacity(0)).border(1).child(div().id("x").h(5)));
  EXPECT_EQ(kinds(frame.painted.list), "");
  // The transparent 1 px border still pushes the child to x 1.
  EXPECT_EQ(frame.tree.node(frame.tree.find("x")).bounds.x, 1);
}

TEST(Paint, TextRunsUseTheInheritedStyleAndTheContentBox) {
  const Frame frame = render(div().text_colour(rgb(0x123456)).font_family("Manrope").text_size(12).child(
      div().font_weight(600).padding(4).items(Align::Start).child(text("Done").text_wrap(TextWrap::Ellipsis))));
  ASSERT_EQ(kinds(frame.painted.list), "T");
  const auto& run = std::get<TextCommand>(frame.painted.list[0]);
  EXPECT_EQ(run.text, "Done");
  // Family and size are inherited from the outer div, and the weight from the inner one.
  EXPECT_EQ(run.font, (Font{"Manrope", 12, 600}));
  EXPECT_EQ(run.color, rgb(0x123456));
  EXPECT_EQ(run.wrap, TextWrap::Ellipsis);
  // The run starts inside the 4 px padding.
  EXPECT_EQ(run.bounds, (Rect{4, 4, 24, 15}));
}

TEST(Paint, HitboxesAreClippedByOverflowAndCanvasesPaintBeforeChildren) {
  const Frame frame = render(div().id("clip").w(50).h(50).overflow_hidden().child(
      div().id("wide").w(200).h(20).on_paint([](const Rect& r, DisplayList& list, FrameContext&) {
        list.push_back(FillRectCommand{r, rgb(0xABCDEF)});
      }).child(div().id("child").h(5).bg(rgb(0)))));
  // Clip push, the canvas fill, the child quad, then clip pop: the canvas paints before its
  // children.
  EXPECT_EQ(kinds(frame.painted.list), "CFQc");
  const int wide = frame.tree.find("wide");
  for (const Hitbox& h : frame.painted.hitboxes) {
    if (h.node == wide) {
      // The 200 px wide node is clipped to its 50 px wide parent.
      EXPECT_EQ(h.bounds, (Rect{0, 0, 50, 20}));
    }
  }
}

// A rounded box that hides its overflow clips to its padding box with the corners of the
// border's inner edge; a square one clips square.
TEST(Paint, RoundedOverflowClipsAlongTheInnerCorners) {
  struct Case {
    const char* what;
    Corners radii;
    float border;
    Rect clip;
    Corners clip_radii;
  };
  // The clip is the box minus the border, 100-4 by 40-4. Its radii are the outer radii minus the
  // border, floored at 0: 12 gives 10, 6 gives 4, and 1 gives 0. The pill first clamps to 20, half
  // of 40, then gives 18.
  const Case cases[] = {
      {"square", {}, 2, {2, 2, 96, 36}, {}},
      {"rounded inside a border", Corners{12, 0, 6, 1}, 2, {2, 2, 96, 36}, Corners{10, 0, 4, 0}},
      {"a pill", Corners::all(9999), 2, {2, 2, 96, 36}, Corners::all(18)},
      {"no border", Corners::all(8), 0, {0, 0, 100, 40}, Corners::all(8)},
  };
  for (const Case& c : cases) {
    const Frame frame = render(div().items(Align::Start).child(
        div().w(100).h(40).rounded(c.radii).border(c.border).border_colour(rgb(0x3366FF)).overflow_hidden().child(
            div().id("inside").h(5).bg(rgb(0)))));
    // With a border the box draws its own quad first, so the clip sits at index 1. Without one, it
    // sits at index 0.
    const auto* clip = std::get_if<PushClipCommand>(&frame.painted.list[c.border > 0 ? 1 : 0]);
    ASSERT_NE(clip, nullptr) << c.what << " " << kinds(frame.painted.list);
    EXPECT_EQ(clip->bounds, c.clip) << c.what;
    EXPECT_EQ(clip->radii, c.clip_radii) << c.what;
  }
}

TEST(Paint, CanvasPreparesAfterLayoutAndPaintsWithWhatItPrepared) {
  const Frame frame = render(div().padding(10).child(canvas<float>(
      [](const Rect& bounds, FrameContext&) { return bounds.width / 2; },
      [](const Rect& bounds, float& half, DisplayList& list, FrameContext&) {
        list.push_back(FillRectCommand{{bounds.x, bounds.y, half, 4}, rgb(0x3366FF)});
      }).h(4)));
  ASSERT_EQ(kinds(frame.painted.list), "F");
  // The padded canvas is 400-20 = 380 wide, and prepare passes half of that, 190, to paint.
  EXPECT_EQ(std::get<FillRectCommand>(frame.painted.list[0]).bounds, (Rect{10, 10, 190, 4}));
}

}  // namespace
}  // namespace nesk::ui
