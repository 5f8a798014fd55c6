/*
 * Checks the SVG icon pipeline. parse_svg_icon turns a document into a view box and a list of
 * styled path shapes. paint_icon fits those paths into a rectangle as PathCommands in a tint.
 * icon_element wraps an icon as a sized, named image that follows the current text colour.
 * SvgIconCache parses each distinct document once and keeps the failures too. icon wraps shape
 * markup in one shared root, whose stroke attributes every shape inherits unless it overrides
 * them.
 */
#include "ui/svg/svg_icon.h"

#include <gtest/gtest.h>

#include <string>

#include "render.h"
#include "ui/svg/svg_icon_cache.h"
#include "ui/svg/svg_icon_element.h"
#include "ui/svg/svg_icon_paint.h"

namespace nesk::ui {
namespace {

// The studio's icon documents all share this root; only their shapes differ.
std::string icon(const std::string& shapes) {
  // The root's currentColor stroke, width 2 and round caps and joins are what the first test
  // expects on every shape.
  return R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" )"
         R"(stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round">)" +
         shapes + "</svg>";
}

struct Icon {
  const char* name;
  std::string shapes;
  // count is the number of drawable elements, with each path, circle, rect or line counted once.
  std::size_t count;
};

// Later tests use kIcons[16], the single-path check mark, so reordering this table changes what
// they test.
const Icon kIcons[] = {
    {"capture",
     R"(<path d="M3 7V5a2 2 0 0 1 2-2h2"/><path d="M17 3h2a2 2 0 0 1 2 2v2"/>)"
     R"(<path d="M21 17v2a2 2 0 0 1-2 2h-2"/><path d="M7 21H5a2 2 0 0 1-2-2v-2"/>)",
     4},
    {"folder",
     R"(<path d="M20 20a2 2 0 0 0 2-2V8a2 2 0 0 0-2-2h-7.9a2 2 0 0 1-1.69-.9L9.6 3.9A2 2 0 0 0 7.93 3H4a2 2 0 0 0-2 2v13a2 2 0 0 0 2 2Z"/>)",
     1},
    {"appearance", R"(<circle cx="15" cy="9" r="7"/><circle cx="9" cy="15" r="7"/>)", 2},
    {"application",
     R"(<path d="M10 5H3"/><path d="M12 19H3"/><path d="M14 3v4"/><path d="M16 17v4"/><path d="M21 12h-9"/>)"
     R"(<path d="M21 19h-5"/><path d="M21 5h-7"/><path d="M8 10v4"/><path d="M8 12H3"/>)",
     9},
    {"chevron", R"(<path d="m9 18 6-6-6-6"/>)", 1},
    {"sliders",
     R"(<path d="M14 17H5"/><path d="M19 7h-9"/><circle cx="17" cy="17" r="3"/><circle cx="7" cy="7" r="3"/>)", 4},
    {"cross", R"(<path d="M18 6 6 18"/><path d="m6 6 12 12"/>)", 2},
    {"arrow up-right", R"(<path d="M7 7h10v10"/><path d="M7 17 17 7"/>)", 2},
    {"pictures",
     R"(<path d="m22 11-1.296-1.296a2.4 2.4 0 0 0-3.408 0L11 16"/>)"
     R"(<path d="M4 8a2 2 0 0 0-2 2v10a2 2 0 0 0 2 2h10a2 2 0 0 0 2-2"/>)"
     R"(<circle cx="13" cy="7" r="1" fill="currentColor"/><rect x="8" y="2" width="14" height="14" rx="2"/>)",
     4},
    {"open folder",
     R"(<path d="m6 14 1.5-2.9A2 2 0 0 1 9.24 10H20a2 2 0 0 1 1.94 2.5l-1.54 6a2 2 0 0 1-1.95 1.5H4a2 2 0 0 1-2-2V5a2 2 0 0 1 2-2h3.9a2 2 0 0 1 1.69.9l.81 1.2a2 2 0 0 0 1.67.9H18a2 2 0 0 1 2 2v2"/>)",
     1},
    {"power", R"(<path d="M12 2v10"/><path d="M18.4 6.6a9 9 0 1 1-12.77.04"/>)", 2},
    {"window",
     R"(<rect width="20" height="16" x="2" y="4" rx="2"/><path d="M10 4v4"/><path d="M2 8h20"/><path d="M6 4v4"/>)",
     4},
    {"screen",
     R"(<rect width="20" height="14" x="2" y="3" rx="2"/><line x1="8" x2="16" y1="21" y2="21"/>)"
     R"(<line x1="12" x2="12" y1="17" y2="21"/>)",
     3},
    {"pencil",
     R"(<path d="M21.174 6.812a1 1 0 0 0-3.986-3.987L3.842 16.174a2 2 0 0 0-.5.83l-1.321 4.352a.5.5 0 0 0 .623.622l4.353-1.32a2 2 0 0 0 .83-.497z"/>)"
     R"(<path d="m15 5 4 4"/>)",
     2},
    {"arrow up", R"(<path d="m5 12 7-7 7 7"/><path d="M12 19V5"/>)", 2},
    {"arrow right", R"(<path d="M5 12h14"/><path d="m12 5 7 7-7 7"/>)", 2},
    {"check", R"(<path d="M20 6 9 17l-5-5"/>)", 1},
};

TEST(SvgIcon, EveryStudioIconParsesInsideItsViewBox) {
  for (const Icon& item : kIcons) {
    const auto parsed = parse_svg_icon(icon(item.shapes));
    ASSERT_TRUE(parsed.ok()) << item.name << ": " << parsed.error().full_text();
    const SvgIcon& result = parsed.value();
    EXPECT_EQ(result.view_box, (Rect{0, 0, 24, 24})) << item.name;
    ASSERT_EQ(result.shapes.size(), item.count) << item.name;
    for (const SvgShape& shape : result.shapes) {
      EXPECT_EQ(shape.style.stroke.kind, SvgPaint::Kind::CurrentColor) << item.name;
      EXPECT_EQ(shape.style.stroke_width, 2) << item.name;
      EXPECT_EQ(shape.style.cap, LineCap::Round) << item.name;
      EXPECT_EQ(shape.style.join, LineJoin::Round) << item.name;
      ASSERT_FALSE(shape.path.empty()) << item.name;
      // Every shape, even a circle or rect, becomes a path that begins with MoveTo.
      EXPECT_EQ(shape.path.front().kind, PathVerb::Kind::MoveTo) << item.name;
      for (const PathVerb& verb : shape.path) {
        if (verb.kind == PathVerb::Kind::Close) continue;
        // A CubicTo ends at its third point. The other verbs, except Close, end at their first.
        const Point end = verb.kind == PathVerb::Kind::CubicTo ? verb.points[2] : verb.points[0];
        // The 0.01 margin allows for float error at the view box edges.
        EXPECT_TRUE(end.x > -0.01f && end.x < 24.01f && end.y > -0.01f && end.y < 24.01f)
            << item.name << " reaches " << end.x << ", " << end.y;
      }
    }
  }
}

TEST(SvgIcon, ShapesInheritAndOverrideTheirPaint) {
  // The comment node yields no shape. The group's stroke-width reaches only its child, and the
  // last path is back at the root's 2.
  const auto parsed = parse_svg_icon(icon(R"(<!-- dot --><circle cx="13" cy="7" r="1" fill="currentColor"/>)"
                                          R"(<g stroke-width="1.5"><path d="M0 0h1"></path></g><path d="M0 0h2"/>)"));
  ASSERT_TRUE(parsed.ok()) << parsed.error().full_text();
  const auto& shapes = parsed.value().shapes;
  ASSERT_EQ(shapes.size(), 3u);
  EXPECT_EQ(shapes[0].style.fill.kind, SvgPaint::Kind::CurrentColor);
  // The path takes the root's fill="none", while the circle overrides it.
  EXPECT_EQ(shapes[1].style.fill.kind, SvgPaint::Kind::None);
  EXPECT_EQ(shapes[1].style.stroke_width, 1.5f);
  EXPECT_EQ(shapes[2].style.stroke_width, 2);
}

TEST(SvgIcon, RoundedRectCornersStopAtHalfTheSide) {
  const auto parsed = parse_svg_icon(icon(R"(<rect x="2" y="4" width="20" height="4" ry="9"/>)"));
  ASSERT_TRUE(parsed.ok());
  const auto& path = parsed.value().shapes.at(0).path;
  // rx is taken from ry; each then stops at half of its own side, so 9 across and 2 down.
  EXPECT_EQ(path.front().points[0], (Point{11, 4}));
  // The third verb ends the top-right corner curve on the right edge, 2 below the top.
  EXPECT_EQ(path[2].points[2], (Point{22, 6}));
}

TEST(SvgIcon, RefusesDocumentsItCannotRead) {
  // Each document breaks the parser's rules in one place, from a missing svg root to a length with
  // a unit or a viewBox with three numbers.
  for (const std::string& document :
       {std::string("<path d='M0 0h1'/>"), std::string("<svg><path d='M0 0h1'/></svg>"), icon("<path d='L1 1'/>"),
        icon("<path d=M0/>"), icon(R"(<circle r="x"/>)"), icon(R"(<path stroke="red" d="M0 0"/>)"),
        icon(R"(<rect width="2px" height="2"/>)"), std::string("<svg viewBox='0 0 24'></svg>")}) {
    EXPECT_FALSE(parse_svg_icon(document).ok()) << document;
  }
}

TEST(SvgIcon, PaintsFittedToItsBoundsInTheTint) {
  const auto parsed = parse_svg_icon(icon(kIcons[16].shapes));
  ASSERT_TRUE(parsed.ok());
  DisplayList list;
  const Hsla tint = rgb(0x15202B);
  // The 24 view box is scaled by min(12, 14)/24 = 0.5 and centred in the 14 px height, 1 down. The
  // stroke width becomes 2 × 0.5 = 1.
  paint_icon(parsed.value(), {10, 10, 12, 14}, tint, list);
  ASSERT_EQ(list.size(), 1u);
  const auto& path = std::get<PathCommand>(list[0]);
  EXPECT_EQ(path.stroke, tint);
  EXPECT_EQ(path.stroke_width, 1);
  EXPECT_FALSE(path.fill.has_value());
  EXPECT_EQ(path.verbs.front().points[0], (Point{20, 14}));  // (20, 6) at half size, centred down by 1
}

TEST(SvgIcon, AsAnElementItTakesItsSizeAndTheCurrentTintAndIsNamed) {
  SvgIconCache cache;
  const auto parsed = cache.get(icon(kIcons[16].shapes));
  ASSERT_TRUE(parsed.ok());
  const Hsla rest = rgb(0x15202B), hovered = rgb(0x2F6FEB);
  const auto button = [&] {
    return div().id("tool").padding(4).text_colour(rest).hover(StyleRefinement().text_colour(hovered))
        .child(icon_element(parsed.value(), 24, "Pen").id("pen"));
  };
  // Each pass renders twice: once to learn the tool's global id, then with that id hovered or not.
  for (const bool over : {false, true}) {
    InteractionState state;
    Frame frame = testing::render(div().items(Align::Start).child(button()));
    if (over) state.hovered = {frame.tree.node(frame.tree.find("tool")).global_id};
    frame = testing::render(div().items(Align::Start).child(button()), state);
    const Node& node = frame.tree.node(frame.tree.find("pen"));
    // The 24 px icon sits inside the 4 px padding.
    EXPECT_EQ(node.bounds, (Rect{4, 4, 24, 24}));
    EXPECT_EQ(node.data->accessibility.role, Role::Image);
    EXPECT_EQ(node.data->accessibility.name, "Pen");
    const PathCommand* path = nullptr;
    for (const DrawCommand& c : frame.painted.list) {
      // The last PathCommand in the list is the one checked.
      if (const auto* p = std::get_if<PathCommand>(&c)) path = p;
    }
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->stroke, over ? hovered : rest);
  }
}

TEST(SvgIcon, CacheReadsEachDocumentOnce) {
  SvgIconCache cache;
  const std::string check = icon(kIcons[16].shapes);
  const auto first = cache.get(check);
  ASSERT_TRUE(first.ok());
  // A separate string with the same text still hits the cache.
  const auto again = cache.get(std::string(check));
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(first.value(), again.value());
  EXPECT_FALSE(cache.get("<svg").ok());
  EXPECT_FALSE(cache.get("<svg").ok());
  // Two entries: the check document and the failed "<svg", stored once despite two lookups.
  EXPECT_EQ(cache.size(), 2u);
}

}  // namespace
}  // namespace nesk::ui
