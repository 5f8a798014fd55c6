#include "ui/element/flex_layout.h"

#include <gtest/gtest.h>

#include "fake_text_measurer.h"

namespace nesk::ui {
namespace {

class LayoutTest : public ::testing::Test {
 protected:
  // Lays the root out in a window of the given size; bounds() then reads a node by id.
  void lay_out(Element root, Size window = {400, 300}) {
    tree_.emplace(std::move(root), InteractionState{}, ResolvedText{Font{"Manrope", 14, 400}, rgb(0), TextWrap::Wrap});
    FrameContext frame(Instant{});
    FlexLayout(*tree_, measurer_).run(window, frame);
  }
  Rect bounds(const std::string& id) const {
    const int index = tree_->find(id);
    EXPECT_GE(index, 0) << id;
    return index < 0 ? Rect{} : tree_->node(index).bounds;
  }
  // The text leaf that is the only child of the element with this id.
  Rect label_bounds(const std::string& id) const {
    return tree_->node(tree_->node(tree_->find(id)).children.at(0)).bounds;
  }

  testing::FakeTextMeasurer measurer_;
  std::optional<ElementTree> tree_;
};

// A pill button as the widgets build it: the width follows the label, the 1 px border counts.
Element pill(std::string id, std::string label) {
  return div().id(std::move(id)).flex_row().items_center().justify_center().h(31).padding_x(11).border(1)
      .rounded(15.5f).text_size(12).font_weight(500).child(std::move(label));
}

TEST_F(LayoutTest, LabelledButtonTakesLabelPlusPaddingAndBorder) {
  lay_out(div().flex_row().items(Align::Start).child(pill("save", "Save")).child(pill("cancel", "Cancel")));
  EXPECT_EQ(bounds("save"), (Rect{0, 0, 48, 31}));     // 24 + 2 * 11 + 2 * 1
  EXPECT_EQ(label_bounds("save"), (Rect{12, 8, 24, 15}));  // centred in the 29 px inside the border
  EXPECT_EQ(bounds("cancel"), (Rect{48, 0, 60, 31}));
}

TEST_F(LayoutTest, WrapStartsANewLineWithTheRowGap) {
  lay_out(div().items(Align::Start).child(
      div().id("row").flex_row().flex_wrap().gap(10).w(250).items(Align::Start)
          .child(div().id("a").size(100)).child(div().id("b").size(100)).child(div().id("c").w(50).h(20))));
  EXPECT_EQ(bounds("a"), (Rect{0, 0, 100, 100}));
  EXPECT_EQ(bounds("b"), (Rect{110, 0, 100, 100}));
  EXPECT_EQ(bounds("c"), (Rect{0, 110, 50, 20}));
  EXPECT_EQ(bounds("row").height, 130);
}

TEST_F(LayoutTest, PercentSizesAreSharesOfTheParentContentBox) {
  lay_out(div().w(200).h(100).padding(10).child(div().id("half").w(percent(50)).h(percent(25))));
  EXPECT_EQ(bounds("half"), (Rect{10, 10, 90, 20}));
}

TEST_F(LayoutTest, GrowSharesFreeSpaceAndShrinkStopsAtMinimum) {
  lay_out(div().flex_row().w(300).h(10)
              .child(div().id("fixed").w(100))
              .child(div().id("one").grow(1))
              .child(div().id("three").grow(3)));
  EXPECT_EQ(bounds("one").width, 50);
  EXPECT_EQ(bounds("three").width, 150);

  lay_out(div().flex_row().w(100).h(10)
              .child(div().id("a").w(100).min_w(px(80)))
              .child(div().id("b").w(100)));
  EXPECT_EQ(bounds("a").width, 80);
  EXPECT_EQ(bounds("b").width, 20);
}

TEST_F(LayoutTest, JustifyPlacesLeftoverSpace) {
  struct Case {
    Justify justify;
    float first_x, second_x;
  } cases[] = {{Justify::Start, 0, 20}, {Justify::Center, 40, 60}, {Justify::End, 80, 100},
               {Justify::SpaceBetween, 0, 100}};
  for (const Case& c : cases) {
    lay_out(div().flex_row().w(120).h(20).justify(c.justify)
                .child(div().id("first").w(20)).child(div().id("second").w(20)));
    EXPECT_EQ(bounds("first").x, c.first_x) << static_cast<int>(c.justify);
    EXPECT_EQ(bounds("second").x, c.second_x) << static_cast<int>(c.justify);
  }
}

TEST_F(LayoutTest, AlignPlacesChildrenAcrossTheLine) {
  struct Case {
    Align align;
    float y, height;
  } cases[] = {{Align::Start, 0, 10}, {Align::Center, 20, 10}, {Align::End, 40, 10}, {Align::Stretch, 0, 50}};
  for (const Case& c : cases) {
    lay_out(div().flex_row().h(50).items(c.align).child(div().id("x").w(10).min_h(px(10))));
    EXPECT_EQ(bounds("x").y, c.y) << static_cast<int>(c.align);
    EXPECT_EQ(bounds("x").height, c.height) << static_cast<int>(c.align);
  }
}

TEST_F(LayoutTest, TextWrapsInANarrowColumnAndGrowsTaller) {
  // "aaaa bbbb cccc" at 14 px: words of 28 px, spaces of 7 px.
  lay_out(div().items(Align::Start).child(div().id("col").w(70).items(Align::Start).child("aaaa bbbb cccc")));
  EXPECT_EQ(label_bounds("col"), (Rect{0, 0, 63, 35}));  // "aaaa bbbb" / "cccc"
  EXPECT_EQ(bounds("col").height, 35);
}

TEST_F(LayoutTest, AStretchedRowIsAsTallAsItsGrowingLabelAtTheColumnsWidth) {
  // A page header: two 36 px buttons around a title that takes the width left. "Save folder" at
  // 18 px is 99 wide on one line; measured at its narrowest it would break into two of 22.5.
  lay_out(div().w(200).flex_col().child(
      div().id("header").flex_row().items_center().shrink(0)
          .child(div().size(36).shrink(0))
          .child(div().id("title").grow(1).shrink(1).basis(px(0)).text_size(18).child("Save folder"))
          .child(div().size(36).shrink(0))).child(div().id("next").h(10)));
  EXPECT_EQ(bounds("header"), (Rect{0, 0, 200, 36}));
  EXPECT_EQ(label_bounds("title").height, 22.5f);
  EXPECT_EQ(bounds("next").y, 36);
}

TEST_F(LayoutTest, ShrinkableLabelBeatsItsContentOnlyWithMinWidthZero) {
  lay_out(div().flex_row().w(100).items(Align::Start)
              .child(div().id("label").min_w(px(0)).child("aaaa bbbb cccc"))
              .child(div().id("control").w(60).h(10).shrink(0)));
  EXPECT_EQ(bounds("label").width, 40);
  EXPECT_EQ(bounds("control").x, 40);
  EXPECT_EQ(bounds("label").height, 3 * 17.5f);

  lay_out(div().flex_row().w(50)
              .child(div().id("label").child("aaaa bbbb cccc"))
              .child(div().id("control").w(60).h(10).shrink(0)));
  EXPECT_EQ(bounds("label").width, 28);  // the longest word
}

TEST_F(LayoutTest, RelativeInsetsMoveWithoutTouchingTheFlow) {
  lay_out(div().flex_row()
              .child(div().id("moved").size(10).left(px(5)).top(px(-3)))
              .child(div().id("next").size(10)));
  EXPECT_EQ(bounds("moved"), (Rect{5, -3, 10, 10}));
  EXPECT_EQ(bounds("next"), (Rect{10, 0, 10, 10}));
}

TEST_F(LayoutTest, AbsoluteChildrenUseInsetsInThePaddingBox) {
  lay_out(div().id("box").w(200).h(100).padding(10).border(2)
              .child(div().id("flow").h(10))
              .child(div().id("corner").absolute().right(px(4)).bottom(px(6)).size(20))
              .child(div().id("span").absolute().left(percent(10)).right(px(0)).top(px(0)).bottom(px(0)))
              .child(div().id("auto").absolute().child("ab")));
  EXPECT_EQ(bounds("flow"), (Rect{12, 12, 176, 10}));  // the absolute ones take no room
  EXPECT_EQ(bounds("corner"), (Rect{174, 72, 20, 20}));
  EXPECT_EQ(bounds("span"), (Rect{21.6f, 2, 176.4f, 96}));
  EXPECT_EQ(bounds("auto"), (Rect{2, 2, 14, 17.5f}));
}

TEST_F(LayoutTest, MarginsSeparateSiblings) {
  lay_out(div().flex_row().items(Align::Start)
              .child(div().id("a").size(10))
              .child(div().id("rule").w(1).h(15).margin({0, 3, 0, 3}))
              .child(div().id("b").size(10)));
  EXPECT_EQ(bounds("rule").x, 13);
  EXPECT_EQ(bounds("b").x, 17);
}

TEST_F(LayoutTest, RootFillsTheWindowAndAfterLayoutSeesBounds) {
  Rect seen;
  std::vector<Rect> seen_children;
  lay_out(div().id("root").child(div().id("child").h(percent(50)).padding(3)
                                     .on_after_layout([&](const Rect& r, const std::vector<Rect>& children, FrameContext&) {
                                       seen = r;
                                       seen_children = children;
                                     })
                                     .child(div().h(10))),
          {640, 480});
  EXPECT_EQ(bounds("root"), (Rect{0, 0, 640, 480}));
  EXPECT_EQ(seen, (Rect{0, 0, 640, 240}));
  EXPECT_EQ(seen_children, (std::vector<Rect>{{3, 3, 634, 10}}));
}

// The panel's frame: the page holder takes what the status line leaves, whatever its content.
TEST_F(LayoutTest, PageHolderTakesWhatTheStatusLineLeaves) {
  lay_out(div().id("root").w(percent(100)).h(percent(100)).flex_col()
              .child(div().id("holder").grow(1).shrink(1).basis(px(0)).min_h(px(0))
                         .child(div().id("page").h(1000)))
              .child(div().id("status").shrink(0).padding({7, 16, 7, 16}).text_size(12)
                         .child("a status line long enough to wrap onto a second line here")),
          {300, 400});
  // 56 characters of 6 px in 268 px: two lines of 15 px.
  EXPECT_EQ(bounds("status"), (Rect{0, 356, 300, 44}));
  EXPECT_EQ(bounds("holder"), (Rect{0, 0, 300, 356}));
}

// A settings row: the label and the control share a line while they fit, else the control wraps.
TEST_F(LayoutTest, SettingsRowWrapsItsControlWhenNarrow) {
  auto row = [] {
    return div().id("row").flex_row().flex_wrap().items_center().justify_between().gap(10).min_h(px(48))
        .padding_y(5)
        .child(div().id("label").min_w(px(0)).text_size(12).child("Optical glass"))
        .child(div().id("control").w(172).h(27));
  };
  lay_out(div().items(Align::Start).child(row().w(300)));
  EXPECT_EQ(bounds("label").x, 0);
  EXPECT_EQ(bounds("control").x, 128);  // pushed to the end
  EXPECT_EQ(bounds("control").y, 5 + (38 - 27) / 2.0f);  // centred in the 48 px row
  EXPECT_EQ(bounds("row").height, 48);

  lay_out(div().items(Align::Start).child(row().w(200)));
  EXPECT_EQ(bounds("control").x, 0);
  EXPECT_EQ(bounds("control").y, bounds("label").bottom() + 10);
  EXPECT_EQ(bounds("row").height, 5 + 15 + 10 + 27 + 5);
}

// A group sized by its content measures its rows at exactly their content width; float
// rounding there must not wrap a row (the group would come out a line taller than its rows).
TEST_F(LayoutTest, ContentWidthGroupKeepsItsWrappingRowOnOneLine) {
  for (float label = 90.13f; label < 100; label += 0.77f) {
    for (float control = 140.21f; control < 150; control += 0.93f) {
      lay_out(div().flex_col().child(
          div().id("group").flex_col().padding(4).child(
              div().id("row").flex_row().flex_wrap().gap(10).w(percent(100)).min_h(px(48)).items_center()
                  .child(div().w(label).h(17.76f))
                  .child(div().w(control).h(36)))));
      EXPECT_EQ(bounds("row").height, 48) << label << " + " << control;
      EXPECT_EQ(bounds("group").height, 48 + 8) << label << " + " << control;
    }
  }
}

TEST_F(LayoutTest, EllipsisTextShrinksToTheRoomLeft) {
  lay_out(div().flex_row().w(100).items(Align::Start)
              .child(div().id("icon").size(20).shrink(0))
              .child(text("a title far too long for the bar").text_wrap(TextWrap::Ellipsis)));
  const Rect title = tree_->node(tree_->node(0).children[1]).bounds;
  EXPECT_EQ(title, (Rect{20, 0, 80, 17.5f}));
}

}  // namespace
}  // namespace nesk::ui
