#include "text_fit.h"

#include <gtest/gtest.h>

#include "fake_text_measurer.h"
#include "ui/element/flex_layout.h"

// The check the page tests run over every laid-out frame: each way a text can fail to show whole
// is reported, and what fits, scrolls or is cut with an intended ellipsis is not.
namespace nesk::ui::testing {
namespace {

struct Case {
  const char* what;
  Element root;
  // The owner of the one fault expected, or "" for none.
  const char* fault;
  bool ellipsis = false;
};

// Texts at 12 px are 6 px a character and 15 px a line with the fake measurer.
Element label(const char* id, std::string text, float width) {
  return div().id(id).w(width).text_size(12).child(std::move(text));
}

TEST(TextFit, ReportsEveryTextThatDoesNotShowWhole) {
  Case cases[] = {
      {"a wrapped text with room", div().child(label("fits", "Save on Done", 72)), ""},
      {"a line too long for its fixed box",
       div().child(label("narrow", "Include the cursor", 60).text_wrap(TextWrap::NoWrap)), "narrow"},
      {"a word too long for a wrapped box", div().child(label("word", "Прямоугольник", 60)), "word"},
      // Three lines of 15 in a box 20 high.
      {"wrapped lines taller than a fixed box", div().child(label("tall", "one two three", 36).h(20)), "tall"},
      {"a label pushed past a clipping parent",
       div().child(div().id("clip").w(30).overflow_hidden().flex_row().child(div().shrink(0).text_size(12).child("Region"))),
       "clip"},
      {"a row spilling out of a parent that does not clip",
       div().child(div().id("holder").w(30).flex_row().child(div().shrink(0).text_size(12).child("Region"))), "holder"},
      {"text past the window's right edge", div().child(div().id("far").absolute().left(px(380)).text_size(12).child("Region")),
       "far"},
      {"an ellipsis where it does not fit is listed, not a fault",
       div().child(label("cut", "C:\\Users\\someone\\Pictures", 60).text_wrap(TextWrap::Ellipsis)), "", true},
      {"rows scrolled below a scroll container are not cut",
       div().child(div().id("list").h(20).overflow_y_scroll().child(div().h(40).shrink(0)).child(label("row", "Row", 60))), ""},
      {"but a scroll container still cuts sideways",
       div().child(div().id("list").w(30).h(20).overflow_y_scroll().flex_row().child(div().shrink(0).text_size(12).child("Region"))),
       "list"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    ElementTree tree(std::move(c.root), InteractionState{}, ResolvedText{Font{"Manrope", 14, 400}, rgb(0), TextWrap::Wrap});
    FakeTextMeasurer measurer;
    FrameContext frame(Instant{});
    FlexLayout(tree, measurer).run({400, 300}, frame);
    const TextFit fit = check_text_fit(tree, measurer, {400, 300});
    if (*c.fault == 0) {
      EXPECT_TRUE(fit.faults.empty()) << describe(fit);
    } else {
      ASSERT_EQ(fit.faults.size(), 1u) << describe(fit);
      EXPECT_EQ(fit.faults[0].leaf.owner, c.fault) << describe(fit);
    }
    EXPECT_EQ(fit.cut_with_ellipsis.size(), c.ellipsis ? 1u : 0u);
  }
}

}  // namespace
}  // namespace nesk::ui::testing
