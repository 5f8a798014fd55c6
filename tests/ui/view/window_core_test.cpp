#include "ui/view/window_core.h"

#include <gtest/gtest.h>

#include "fake_text_measurer.h"
#include "render.h"
#include "ui/view/view.h"

namespace nesk::ui {
namespace {

const Hsla kRest = rgb(0x202020);
const Hsla kHover = rgb(0x404040);

struct Counter {
  int value = 0;
  float button_x = 0;
};

class WindowCoreTest : public ::testing::Test {
 protected:
  WindowCoreTest()
      : view_(View<Counter>::make(registry_)),
        window_([this](RenderContext& cx) { return root(cx); }, measurer_, testing::window_text()) {
    window_.resize({200, 100}, 1.25f);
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
  ViewRegistry registry_;
  View<Counter> view_;
  WindowCore window_;
};

TEST_F(WindowCoreTest, FramesOnlyWhenSomethingAsks) {
  EXPECT_TRUE(window_.needs_frame());
  window_.render();
  EXPECT_FALSE(window_.needs_frame());
  window_.resize({200, 100}, 1.25f);
  EXPECT_FALSE(window_.needs_frame());
  window_.pointer(testing::move(150, 80));  // over nothing that changes
  EXPECT_FALSE(window_.needs_frame());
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
  EXPECT_EQ(window_.cursor(), Cursor::Hand);
  window_.render();
  EXPECT_EQ(button_background(), kHover);

  window_.pointer(testing::down(5, 5));
  window_.pointer(testing::up(5, 5));
  EXPECT_EQ(view_->value, 1);
  EXPECT_TRUE(window_.needs_frame());
}

TEST_F(WindowCoreTest, HoverFollowsElementsThatMoveUnderAStillPointer) {
  window_.render();
  window_.pointer(testing::move(50, 5));
  window_.render();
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
  while (window_.needs_frame() && frames < 10) {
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
  window_.key_down(0x09, {}, false);
  EXPECT_FALSE(window_.interaction().focused.has_value());
  EXPECT_EQ(window_.cursor(), Cursor::Arrow);
}

TEST(WindowCoreTimedFrames, TheEarliestTimeAskedForWinsAndLastsOneFrame) {
  testing::FakeTextMeasurer measurer;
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
      measurer, testing::window_text());
  window.render();
  EXPECT_FALSE(window.needs_frame());
  EXPECT_EQ(window.frame_at(), start + std::chrono::seconds(1));
  ask = false;
  window.request_frame();
  window.render();
  EXPECT_FALSE(window.frame_at());
}

}  // namespace
}  // namespace nesk::ui
