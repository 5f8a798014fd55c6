/*
 * Exercises the window core without a native window: a render root builds elements from a watched
 * view. The tests drive resize, pointer and key input, rendering and clocks, then read
 * needs_frame, frame_at, the cursor and the painted display list. needs_frame means a frame is due
 * now, while frame_at holds a later time to draw at. A fake text measurer is used throughout, and
 * a fake clock in the stepped tests, so timing is exact.
 */
#include "ui/view/window_core.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fake_clock.h"
#include "fake_text_measurer.h"
#include "render.h"
#include "ui/view/view.h"

namespace nesk::ui {
namespace {

// Rest and hover backgrounds of the button, told apart in the painted quads.
const Hsla kRest = rgb(0x202020);
const Hsla kHover = rgb(0x404040);

struct Counter {
  int value = 0;
  float button_x = 0;
};

class WindowCoreTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so registry_, measurer_ and globals_ exist before
  // view_ and window_ use them.
  WindowCoreTest()
      : view_(View<Counter>::make(registry_)),
        window_([this](RenderContext& cx) { return root(cx); }, measurer_, testing::window_text(), globals_) {
    window_.resize({200, 100}, 1.25f);
    // Only notifies for this view id make the window ask for a frame.
    window_.watch(registry_, view_.id());
  }

  Element root(RenderContext& render) {
    seen_scale_ = render.scale();
    if (animate_) {
      // A fade keyed by its element id: it counts its frames while it is built.
      int& frames = render.keyed<int>("fade");
      ++frames;
      fade_frames_ = frames;
      if (frames < 3) render.request_animation_frame();
    }
    return div().id("root").items(Align::Start).child(
        div().id("button").size(20).left(px(view_->button_x)).bg(kRest).cursor(Cursor::Hand)
            .hover(StyleRefinement().bg(kHover))
            .on_click([weak = view_.downgrade()](const ClickEvent&, EventContext&) {
              (void)weak.update([](Counter& c, ViewContext& cx) {
                ++c.value;
                cx.notify();
              });
            }));
  }

  // Background of the first quad in the last frame's display list, or a default Hsla when none was
  // painted.
  Hsla button_background() const {
    for (const DrawCommand& c : window_.frame()->painted.list) {
      if (const auto* q = std::get_if<QuadCommand>(&c)) return *q->background;
    }
    return {};
  }

  float seen_scale_ = 0;
  bool animate_ = false;
  int fade_frames_ = 0;
  testing::FakeTextMeasurer measurer_;
  Globals globals_;
  ViewRegistry registry_;
  View<Counter> view_;
  WindowCore window_;
};

TEST_F(WindowCoreTest, FramesOnlyWhenSomethingAsks) {
  EXPECT_TRUE(window_.needs_frame());
  window_.render();
  EXPECT_FALSE(window_.needs_frame());
  // A resize to the same size and scale leaves nothing to draw.
  window_.resize({200, 100}, 1.25f);
  EXPECT_FALSE(window_.needs_frame());
  window_.pointer(testing::move(150, 80));  // over nothing that changes
  EXPECT_FALSE(window_.needs_frame());
  // A view this window does not watch.
  View<Counter> other = View<Counter>::make(registry_);
  other.notify();
  EXPECT_FALSE(window_.needs_frame());

  view_.notify();
  EXPECT_TRUE(window_.needs_frame());
  window_.render();
  window_.resize({200, 120}, 1.25f);
  EXPECT_TRUE(window_.needs_frame());
}

TEST_F(WindowCoreTest, ClickUpdatesTheViewAndHoverShowsInTheNextFrame) {
  window_.render();
  window_.pointer(testing::move(5, 5));
  EXPECT_TRUE(window_.needs_frame());
  // The cursor follows the pointer at once; the hover colour needs the next frame.
  EXPECT_EQ(window_.cursor(), Cursor::Hand);
  window_.render();
  EXPECT_EQ(button_background(), kHover);

  window_.pointer(testing::down(5, 5));
  window_.pointer(testing::up(5, 5));
  // A press and release on the button make a click, whose handler bumps value and notifies the
  // watched view.
  EXPECT_EQ(view_->value, 1);
  EXPECT_TRUE(window_.needs_frame());
}

TEST_F(WindowCoreTest, HoverFollowsElementsThatMoveUnderAStillPointer) {
  window_.render();
  window_.pointer(testing::move(50, 5));
  window_.render();
  // At x 50 the pointer is past the 20-pixel button at x 0.
  EXPECT_EQ(button_background(), kRest);

  view_->button_x = 40;  // the button slides under the pointer
  view_.notify();
  window_.render();
  EXPECT_TRUE(window_.needs_frame());  // hover changed with the new frame: one more shows it
  window_.render();
  EXPECT_EQ(button_background(), kHover);
  EXPECT_FALSE(window_.needs_frame());
}

TEST_F(WindowCoreTest, AnimationsAskForFramesAndKeepKeyedStateWhileBuilt) {
  animate_ = true;
  int frames = 0;
  // The adapter draws each frame when it is due, at once or at frame_at().
  while ((window_.needs_frame() || window_.frame_at()) && frames < 10) {
    window_.render();
    ++frames;
  }
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(fade_frames_, 3);
  EXPECT_EQ(seen_scale_, 1.25f);

  animate_ = false;  // a frame without the fade drops its state
  view_.notify();
  window_.render();
  animate_ = true;
  view_.notify();
  window_.render();
  EXPECT_EQ(fade_frames_, 1);
}

TEST_F(WindowCoreTest, InputBeforeTheFirstFrameIsDropped) {
  window_.pointer(testing::down(5, 5));
  // Neither the press nor the key lands before a frame exists: nothing takes focus and the cursor
  // keeps its default.
  window_.key_down(0x09, {}, false);
  EXPECT_FALSE(window_.interaction().focused.has_value());
  EXPECT_EQ(window_.cursor(), Cursor::Arrow);
}

TEST(WindowCoreTimedFrames, TheEarliestTimeAskedForWinsAndLastsOneFrame) {
  testing::FakeTextMeasurer measurer;
  Globals globals;
  const Instant start{std::chrono::hours(1)};
  bool ask = true;
  WindowCore window(
      [&](RenderContext& cx) {
        if (ask) {
          cx.request_frame_at(start + std::chrono::seconds(2));
          cx.request_frame_at(start + std::chrono::seconds(1));
          cx.request_frame_at(start + std::chrono::seconds(3));
        }
        return div();
      },
      measurer, testing::window_text(), globals);
  window.render();
  // A timed request does not make a frame due now, and only the earliest of 2, 1 and 3 seconds is
  // kept.
  EXPECT_FALSE(window.needs_frame());
  EXPECT_EQ(window.frame_at(), start + std::chrono::seconds(1));
  ask = false;
  window.request_frame();
  window.render();
  // The next frame asks for no time, so the earlier one is not carried over.
  EXPECT_FALSE(window.frame_at());
}

// A window on a clock the test steps, whose root the test supplies.
class SteppedWindow : public ::testing::Test {
 protected:
  // Builds the window for each test with its own root, on the fake clock, at scale 1.
  void open(WindowCore::RenderRoot root) {
    window_.emplace(std::move(root), measurer_, testing::window_text(), globals_);
    window_->use_clock(clock_);
    window_->resize({200, 100}, 1);
  }

  FakeClock clock_;
  testing::FakeTextMeasurer measurer_;
  Globals globals_;
  std::optional<WindowCore> window_;
};

TEST_F(SteppedWindow, AnimationFramesArePacedToTheDisplayWhileOtherFramesComeAtOnce) {
  std::vector<Instant> painted_at;
  open([&](RenderContext&) {
    return div().size_full().on_paint([&](const Rect&, DisplayList&, FrameContext& frame) {
      painted_at.push_back(frame.now());
      frame.request_animation_frame();  // always moving
    });
  });
  window_->render();
  EXPECT_FALSE(window_->needs_frame());
  EXPECT_TRUE(window_->animating());
  // A frame that asks for animation is paced: it is not due now, but one FRAME_PERIOD after it was
  // painted.
  EXPECT_EQ(window_->frame_at(), clock_.now() + WindowCore::FRAME_PERIOD);

  clock_.advance_ms(5);  // a slow frame leaves less to wait
  window_->render();
  clock_.advance_ms(3);
  // Measured from the paint at 5 ms, so the 3 ms advance afterwards does not move it, and a slow
  // frame waits less.
  EXPECT_EQ(window_->frame_at(), painted_at.back() + WindowCore::FRAME_PERIOD);
  ASSERT_EQ(painted_at.size(), 2u);
  EXPECT_EQ(painted_at[1] - painted_at[0], std::chrono::milliseconds(5));

  window_->request_frame();  // a notify, input, a resize: due now, not paced
  EXPECT_TRUE(window_->needs_frame());
}

TEST_F(SteppedWindow, HoverListenersReachTheGlobalsAndKeepTheirViewDrawnForAWhile) {
  struct Fades {
    int hovers = 0;
  };
  globals_.set(Fades{});
  std::optional<Instant> hovered_at;
  open([&](RenderContext& cx) {
    EXPECT_NE(cx.globals().get<Fades>(), nullptr);
    return div().size_full().child(div().id("button").size(20).on_hover([&](bool, EventContext& event) {
      globals_.update<Fades>([](Fades& f) { ++f.hovers; });
      hovered_at = event.window().now();
      // Keeps the window animating for 150 ms after the hover.
      event.window().redraw_for(7, std::chrono::milliseconds(150));
    }));
  });
  window_->render();
  EXPECT_FALSE(window_->animating());
  window_->pointer(testing::move(5, 5));
  EXPECT_EQ(globals_.get<Fades>()->hovers, 1);
  EXPECT_EQ(hovered_at, clock_.now());
  EXPECT_TRUE(window_->animating());
  EXPECT_EQ(window_->frame_at(), clock_.now() + WindowCore::FRAME_PERIOD);
  clock_.advance_ms(100);
  window_->render();
  // At 100 ms it is still inside the 150 ms.
  EXPECT_TRUE(window_->animating());
  clock_.advance_ms(60);
  window_->render();  // the fade's last frame lands on its end value
  EXPECT_FALSE(window_->animating());
  // Past 150 ms the animating ends and no timed frame remains.
  EXPECT_FALSE(window_->frame_at());
}

TEST_F(SteppedWindow, KeyedAnimationsRunOnTheWindowClockAndStartOverWhenGone) {
  bool shown = true;
  AnimationSample last;
  open([&](RenderContext& cx) {
    if (shown) last = cx.animation("page-fade", Animation{std::chrono::milliseconds(100), kStandardEasing});
    return div();
  });
  window_->render();
  // A keyed animation of 100 ms samples linear progress from the window clock: 0 at start, 0.5 at
  // 50 ms, and finished by 110 ms.
  EXPECT_EQ(last.linear, 0);
  EXPECT_TRUE(window_->animating());
  clock_.advance_ms(50);
  window_->render();
  EXPECT_FLOAT_EQ(last.linear, 0.5f);
  clock_.advance_ms(60);
  window_->render();
  EXPECT_FALSE(last.running);
  EXPECT_FALSE(window_->animating());

  shown = false;
  window_->request_frame();
  // A frame that does not ask for the key drops its animation, so the next ask starts it over.
  window_->render();
  shown = true;
  window_->request_frame();
  window_->render();
  EXPECT_EQ(last.linear, 0) << "a page that comes back fades in again";
}

TEST_F(SteppedWindow, CharactersTypedRightAfterTheClickThatOpensAFieldAllArrive) {
  struct Form {
    bool open = false;
    FocusHandle field;
    std::wstring typed;
  };
  ViewRegistry registry;
  View<Form> form = View<Form>::make(registry);
  open([&](RenderContext&) {
    Element root = div().size_full().child(
        div().id("add-text").size(20).on_click([weak = form.downgrade()](const ClickEvent&, EventContext& cx) {
          (void)weak.update([&](Form& f, ViewContext& view) {
            f.open = true;
            cx.focus(f.field.key());
            view.notify();
          });
        }));
    if (form->open) {
      // The field exists only in frames built after the click opened the form.
      root = std::move(root).child(div().id("field").w(100).h(20).track_focus(form->field).on_character(
          [&](const CharacterEvent& e, EventContext&) { form->typed += e.unit; }));
    }
    return root;
  });
  window_->watch(registry, form.id());
  window_->render();
  // One burst of messages: the click, then the keys, before any frame is drawn.
  window_->pointer(testing::down(5, 5));
  window_->pointer(testing::up(5, 5));
  for (const wchar_t unit : std::wstring(L"hi!")) {
    window_->key_down(0x41, {}, false);
    window_->character(unit);
  }
  // No frame is rendered between the click and the keys, and all three characters must still reach
  // the field the click focused.
  EXPECT_EQ(form->typed, L"hi!");
}

}  // namespace
}  // namespace nesk::ui
