/*
 * Tests the design widgets by building them in a small window and reading the laid-out nodes. The
 * widgets covered are text and icon buttons, the tool icon size, hover fades, the premultiplied
 * mix, swatches, icons, separators, tips, capsules and the selection pill. Most tests render a
 * root once, either through the Widgets fixture, which steps a fake clock, or through
 * ui::testing::render. Paint-level tests call the paint functions directly and inspect the display
 * list they fill. The selection pill test keeps its springs across calls to follow one slide frame
 * by frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "fake_clock.h"
#include "fake_text_measurer.h"
#include "fake_windows_look.h"
#include "render.h"
#include "studio/design/button_fill.h"
#include "studio/design/button_tip.h"
#include "studio/design/buttons.h"
#include "studio/design/capsule.h"
#include "studio/design/selection_pill.h"
#include "studio/design/icons.h"
#include "studio/design/swatch.h"
#include "ui/svg/svg_icon_cache.h"
#include "ui/view/window_core.h"

namespace nesk::studio::design {
namespace {

using ui::rgb;

const char* const kPlus =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" )"
    R"(stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round">)"
    R"(<path d="M5 12h14"/><path d="M12 5v14"/></svg>)";

// View id 42 carries no meaning here; `motion` is set after resolving so that tests can switch
// animation off without going through the settings.
Palette palette(bool dark, float motion = 0.75f) {
  FakeWindowsLook look;
  core::Settings s = core::default_settings();
  s.theme = dark ? core::Theme::Dark : core::Theme::Light;
  Palette p = resolve_palette(s, ui::Globals{}, 42, look);
  p.motion = motion;
  return p;
}

// One frame of a root built with a render context, in a window the test steps.
class Widgets : public ::testing::Test {
 protected:
  // Each call replaces any earlier window, then sizes it to 400 × 200 at scale 1 and renders one
  // frame on the fake clock.
  void open(std::function<ui::Element(ui::RenderContext&)> root) {
    window_.emplace(std::move(root), measurer_, ui::testing::window_text(), globals_);
    window_->use_clock(clock_);
    window_->resize({400, 200}, 1);
    window_->render();
  }
  const ui::Node& node(const std::string& id) const {
    const int index = window_->frame()->tree.find(id);
    // A missing id fails the test here; the index is then clamped to 0 so the lookup below still
    // returns a node.
    EXPECT_GE(index, 0) << id;
    return window_->frame()->tree.node(std::max(index, 0));
  }
  // A node with no background reads as a default Hsla.
  ui::Hsla background(const std::string& id) const { return node(id).data->style.background.value_or(ui::Hsla{}); }

  ui::FakeClock clock_;
  ui::testing::FakeTextMeasurer measurer_;
  ui::Globals globals_;
  std::optional<ui::WindowCore> window_;
};

TEST_F(Widgets, TextButtonsArePillsWithTheirLabelAndFill) {
  for (const bool dark : {false, true}) {
    const Palette p = palette(dark);
    open([&](ui::RenderContext& cx) {
      return ui::div().items(ui::Align::Start).gap(4)
          .child(text_button(cx, "save", "Save", true, p))
          .child(text_button(cx, "copy", "Copy all", false, p));
    });
    const ui::Node& save = node("save");
    EXPECT_EQ(save.bounds.height, 31);
    // 2 + 22 + 24 = 48, per the comment's split into border, padding and label.
    EXPECT_EQ(save.bounds.width, 2 + 22 + 24);  // border, padding, "Save" at 12 px
    EXPECT_GT(node("copy").bounds.width, save.bounds.width);
    EXPECT_EQ(save.data->accessibility.name, "Save");
    // The primary fill is the accent at 0.23 opacity on light and 0.25 on dark, while the
    // secondary button rests transparent.
    EXPECT_EQ(background("save"), p.accent.opacity(dark ? 0.25f : 0.23f));
    EXPECT_TRUE(background("copy").transparent());
    EXPECT_EQ(save.data->pressed_style->background, p.accent.opacity(0.38f));
    EXPECT_EQ(node("copy").data->pressed_style->background, p.text.opacity(0.12f));
    EXPECT_EQ(save.data->focus_visible_style->border_color, p.accent);
    // Only focus-visible shows the accent border; at rest the border is transparent.
    EXPECT_TRUE(save.data->style.border_color.transparent());
  }
}

TEST_F(Widgets, IconButtonsAreCirclesWithATipOrPillsWithTheirLabel) {
  const Palette p = palette(false);
  open([&](ui::RenderContext& cx) {
    return ui::div().items(ui::Align::Start)
        .child(icon_button(cx, "add", "Add text", kPlus, false, false, p))
        .child(icon_button(cx, "new", "New", kPlus, true, true, p));
  });
  const ui::Node& add = node("add");
  EXPECT_EQ(add.bounds.width, 36);
  EXPECT_EQ(add.bounds.height, 36);
  // Radius 18 is half of the 36 px side, which makes the button a circle.
  EXPECT_EQ(add.data->style.radii, ui::Corners::all(18));
  EXPECT_EQ(add.data->accessibility.role, ui::Role::Button);
  EXPECT_EQ(add.data->accessibility.name, "Add text");
  const ui::Node& icon = window_->frame()->tree.node(add.children.front());
  // The 17 px icon is centred: (36 − 17) / 2 = 9.5 on each side.
  EXPECT_EQ(icon.bounds, (ui::Rect{add.bounds.x + 9.5f, add.bounds.y + 9.5f, 17, 17}));
  ASSERT_TRUE(add.data->tooltip);
  const ui::Element tip = add.data->tooltip();
  EXPECT_EQ(tip.data().accessibility.name, "Add text");
  const ui::Node& labelled = node("new");
  // 2 + 12 + 17 + 6 + 19.5 + 12 = 68.5; a button with a visible label gets no tooltip.
  EXPECT_EQ(labelled.bounds.width, 2 + 12 + 17 + 6 + 13 * 1.5f + 12);  // "New" at 13 px
  EXPECT_FALSE(labelled.data->tooltip);
}

TEST(ToolButtons, IconFitsTheDevicePixelGrid) {
  const struct {
    float scale, size;
  } cases[] = {{1, 18}, {2, 18}, {1.25f, 18.4f}, {1.5f, 17.3333f}, {0, 18}, {std::numeric_limits<float>::quiet_NaN(), 18}};
  for (const auto& c : cases) EXPECT_NEAR(tool_icon_size(c.scale), c.size, 1e-3f) << c.scale;
}

TEST_F(Widgets, HoverFadesOverAFifteenthOfASecondOrAtOnceWithoutMotion) {
  for (const float motion : {0.75f, 0.0f}) {
    // Fresh globals on each pass stop the first pass's hover state from carrying into the second.
    globals_ = ui::Globals{};
    const Palette p = palette(false, motion);
    const FillColours colours = fill_colours(p, true);
    open([&](ui::RenderContext& cx) { return ui::div().items(ui::Align::Start).child(text_button(cx, "go", "Go", true, p)); });
    // (5, 5) lies inside the "go" button, which open lays out at the window's top left.
    window_->pointer(ui::testing::move(5, 5));
    window_->render();
    if (motion == 0) {
      EXPECT_EQ(background("go"), colours.hover);
      EXPECT_FALSE(window_->animating());
      continue;
    }
    EXPECT_TRUE(window_->animating());
    // The first frame after the pointer arrives still shows the rest colour and only starts the
    // animation.
    EXPECT_EQ(background("go"), colours.rest);
    clock_.advance_ms(75);
    window_->render();
    const ui::Hsla halfway = background("go");
    EXPECT_GT(halfway.a, colours.rest.a);
    EXPECT_LT(halfway.a, colours.hover.a);
    // Leaving now fades back from the value reached.
    window_->pointer_left();
    window_->render();
    // Leaving mid-fade starts the way back from the alpha already reached rather than jumping to
    // hover or rest.
    EXPECT_NEAR(background("go").a, halfway.a, 1e-4f);
    clock_.advance_ms(160);
    window_->render();
    EXPECT_EQ(background("go"), colours.rest);
  }
}

TEST(ButtonFill, PremultipliedMixNeverDarkensAFadeFromTransparent) {
  const ui::Hsla white = rgb(0xFFFFFF);
  const ui::Hsla mid = mix_premultiplied(white.opacity(0), white.opacity(0.4f), 0.5f);
  // Mixing premultiplied colours gives alpha 0.2 while the lightness stays at white's 1, so the
  // fade never passes through grey.
  EXPECT_NEAR(mid.a, 0.2f, 1e-5f);
  EXPECT_NEAR(mid.l, 1.0f, 1e-5f);
  // An alpha of about 5e-10 counts as fully transparent.
  EXPECT_TRUE(mix_premultiplied(white.opacity(0), white.opacity(1e-9f), 0.5f).transparent());
}

TEST(Swatches, ShadowAndCheckFollowTheColoursLuma) {
  const struct {
    std::uint32_t rgb;
    bool shadow;
    std::uint32_t check;
  } cases[] = {{0xFFFFFF, true, 0x15202B}, {0xEEEEEE, true, 0x15202B}, {0xE0E0E0, false, 0x15202B},
               {0x808080, false, 0xFFFFFF}, {0xFFFF00, false, 0x15202B}, {0x0078D4, false, 0xFFFFFF}};
  for (const auto& c : cases) {
    const ui::Frame frame = ui::testing::render(ui::div().items(ui::Align::Start).child(
        color_swatch({"ink", 1}, c.rgb, true, 22, rgb(0x1C2026))));
    // The swatch id {"ink", 1} is looked up as "ink-1".
    const ui::Node& swatch = frame.tree.node(frame.tree.find("ink-1"));
    EXPECT_EQ(swatch.bounds.width, 22);
    EXPECT_EQ(swatch.data->style.shadows.size(), c.shadow ? 2u : 0u) << std::hex << c.rgb;
    ASSERT_EQ(swatch.children.size(), 1u);
    EXPECT_EQ(frame.tree.node(swatch.children[0]).text.color, rgb(c.check)) << std::hex << c.rgb;
    EXPECT_EQ(swatch.data->accessibility.selected, true);
  }
  const ui::Frame plain = ui::testing::render(ui::div().child(color_swatch({"ink", 2}, 0x000A0B, false, 22, rgb(0))));
  const ui::Node& unchosen = plain.tree.node(plain.tree.find("ink-2"));
  // An unselected swatch has no check child, and its accessible name is the colour as uppercase
  // hex.
  EXPECT_TRUE(unchosen.children.empty());
  EXPECT_EQ(unchosen.data->accessibility.name, "#000A0B");
}

TEST(Swatches, TheCheckMarkIsAReadableIcon) {
  ui::SvgIconCache icons;
  EXPECT_TRUE(icons.get(CHECK_ICON).ok());
  EXPECT_TRUE(icons.get(kPlus).ok());
  // A document that cannot be read draws nothing rather than ending the program.
  const ui::Frame frame = ui::testing::render(ui::div().child(svg_icon("<svg", 14, rgb(0)).id("broken")));
  EXPECT_EQ(frame.tree.node(frame.tree.find("broken")).bounds.width, 14);
  EXPECT_TRUE(frame.painted.list.empty());
}

TEST(Separators, TakeSevenPixelsOfTheirRow) {
  const ui::Frame frame = ui::testing::render(
      ui::div().id("row").flex_row().items(ui::Align::Start).child(ui::div().id("a").size(10)).child(separator(rgb(0x1C2026)))
          .child(ui::div().id("b").size(10)));
  // The row starts at x 0, so "b" starts at 10 plus the separator's share: the 7 px gap.
  EXPECT_EQ(frame.tree.node(frame.tree.find("b")).bounds.x - 10, 7);
}

TEST(ButtonTips, AreSmallBubblesInTheThemesColours) {
  for (const bool dark : {false, true}) {
    const Palette p = palette(dark);
    const ui::Element tip = render_button_tip("Undo", p);
    const ui::ElementData& d = tip.data();
    EXPECT_EQ(d.id->text(), "button-tip");
    EXPECT_EQ(d.accessibility.role, ui::Role::Tooltip);
    EXPECT_EQ(d.style.background, p.background);
    EXPECT_EQ(d.style.text.color, rgb(dark ? 0xF3F4F6 : 0x1C2026));
    EXPECT_EQ(d.style.text.size, 12);
    EXPECT_EQ(d.style.text.wrap, ui::TextWrap::NoWrap);
    EXPECT_EQ(d.style.shadows.size(), 2u);
  }
}

TEST(Capsules, GlassOrTheOpaqueShadedFill) {
  // A 4 × 4 RGBA backdrop needs 64 bytes, all set to 200.
  const auto backdrop = std::make_shared<const core::Bitmap>(core::Bitmap{4, 4, std::vector<std::uint8_t>(64, 200)});
  const std::optional<ui::GlassBackdrop> under = ui::GlassBackdrop{backdrop, 0, 0, 9};
  const struct {
    const char* name;
    bool transparency;
    float glass, blur;
    bool with_backdrop;
    bool glass_drawn;
    float tint_alpha;
  } cases[] = {
      {"defaults", true, 0.75f, 0.25f, true, true, 0.4375f},
      {"high contrast", false, 0.75f, 0.25f, true, false, 0},
      {"glass and blur off", true, 0, 0, true, false, 0},
      {"glass off, blur on", true, 0, 0.25f, true, true, 0.6f},
      {"full glass", true, 1, 0.25f, true, true, 0.27f},
      {"nothing under it", true, 0.75f, 0.25f, false, false, 0},
  };
  for (const auto& c : cases) {
    GlassSurface s{std::nullopt, 12, rgb(0xFFFFFF), c.glass, c.blur, 0, c.transparency, false};
    ui::DisplayList list;
    capsule_paint(s, {10, 10, 200, 40}, c.with_backdrop ? under : std::nullopt, list);
    // The shadow always comes first and the fill second, whichever fill is chosen.
    ASSERT_EQ(list.size(), 2u) << c.name;
    ASSERT_TRUE(std::holds_alternative<ui::ShadowCommand>(list[0])) << c.name;
    const auto& shadow = std::get<ui::ShadowCommand>(list[0]).shadow;
    EXPECT_EQ(shadow.offset, (ui::Point{0, 3}));
    EXPECT_EQ(shadow.blur, 14);
    EXPECT_EQ(shadow.spread, -2);
    if (c.glass_drawn) {
      ASSERT_TRUE(std::holds_alternative<ui::GlassCommand>(list[1])) << c.name;
      const auto& glass = std::get<ui::GlassCommand>(list[1]);
      EXPECT_NEAR(glass.params.tint.a, c.tint_alpha, 1e-5f) << c.name;
      // Blur radius is 22 × blur and the optics entry is 20 × glass, so the defaults give 5.5 and
      // 15.
      EXPECT_FLOAT_EQ(glass.params.blur_radius, 22 * c.blur) << c.name;
      EXPECT_FLOAT_EQ(glass.params.optics[1], 20 * c.glass) << c.name;
    } else {
      // When glass is not drawn, the fill is a plain quad.
      EXPECT_TRUE(std::holds_alternative<ui::QuadCommand>(list[1])) << c.name;
    }
  }
  GlassSurface shaded{std::nullopt, 12, rgb(0xFFFFFF), 0, 0, 1, false, false};
  const ui::Rgba darkest = ui::to_rgba(shaded_surface(shaded));
  // Full shade darkens white to a red channel of 0.2 and keeps the fill opaque.
  EXPECT_NEAR(darkest.r, 0.2f, 1e-4f);
  EXPECT_NEAR(darkest.a, 1, 1e-4f);
  shaded.glass_shade = 0;
  EXPECT_EQ(shaded_surface(shaded), rgb(0xFFFFFF));
  // A paint size larger than the bounds overflows them equally on both sides.
  shaded.paint_size = ui::Size{220, 60};
  ui::DisplayList list;
  capsule_paint(shaded, {10, 10, 200, 40}, std::nullopt, list);
  // Bounds (10, 10, 200, 40) with a 220 × 60 paint size overflow by 10 on each side, which gives
  // (0, 0, 220, 60).
  EXPECT_EQ(std::get<ui::QuadCommand>(list[1]).bounds, (ui::Rect{0, 0, 220, 60}));
}

TEST(SelectionPill, ColourBandsByTheme) {
  for (const bool dark : {false, true}) {
    const Palette p = palette(dark);
    const ui::Hsla c = pill_colour(p);
    if (dark) {
      // On dark the pill stays within lightness 0.26–0.43 at alpha 0.62; on light it stays within
      // 0.62–0.80 at alpha 0.54.
      EXPECT_GE(c.l, 0.26f);
      EXPECT_LE(c.l, 0.43f);
      EXPECT_FLOAT_EQ(c.a, 0.62f);
    } else {
      EXPECT_GE(c.l, 0.62f);
      EXPECT_LE(c.l, 0.80f);
      EXPECT_FLOAT_EQ(c.a, 0.54f);
    }
  }
}

TEST(SelectionPill, SlidesWithFramesAndRestsExactlyOnItsItem) {
  ui::FakeClock clock;
  // The springs stay alive across paint calls, which lets the pill move between frames.
  std::optional<PillSprings> springs;
  const ui::Rect bounds{100, 10, 200, 36};
  const auto paint = [&](std::optional<ui::Rect> target, float motion) {
    Palette p = palette(false, motion);
    ui::FrameContext frame(clock.now());
    ui::DisplayList list;
    pill_paint(bounds, target, springs, p, list, frame);
    return std::pair{list, frame.animation_requested()};
  };
  auto [first, asked] = paint(ui::Rect{110, 10, 36, 36}, 0.75f);
  ASSERT_EQ(first.size(), 1u);
  // The first paint has no earlier position, so the pill appears on its item at once and asks for
  // no frame.
  EXPECT_EQ(std::get<ui::QuadCommand>(first[0]).bounds, (ui::Rect{110, 10, 36, 36}));
  EXPECT_FALSE(asked);

  // The selection moves right: the pill slides over several frames, asking for each.
  int frames = 0;
  bool moving = true;
  // The 200-frame cap ends the loop if the pill never settles.
  while (moving && frames < 200) {
    clock.advance_ms(16);
    auto [list, more] = paint(ui::Rect{230, 10, 50, 36}, 0.75f);
    moving = more;
    const ui::Rect r = std::get<ui::QuadCommand>(list[0]).bounds;
    EXPECT_GE(r.x, bounds.x);
    // Mid-slide the pill never leaves the track's bounds; the 1e-3 allows for float error on the
    // right edge.
    EXPECT_LE(r.right(), bounds.right() + 1e-3f);
    ++frames;
  }
  EXPECT_GT(frames, 3);
  EXPECT_FALSE(moving);
  auto [rest, again] = paint(ui::Rect{230, 10, 50, 36}, 0.75f);
  // Once settled, the pill sits exactly on the item's rectangle with no leftover error.
  EXPECT_EQ(std::get<ui::QuadCommand>(rest[0]).bounds, (ui::Rect{230, 10, 50, 36}));
  EXPECT_FALSE(again);

  // Without motion it jumps; with nothing selected nothing is painted.
  auto [jump, jump_asks] = paint(ui::Rect{120, 10, 30, 36}, 0);
  EXPECT_EQ(std::get<ui::QuadCommand>(jump[0]).bounds, (ui::Rect{120, 10, 30, 36}));
  // With motion 0 the pill lands at once and asks for no frame.
  EXPECT_FALSE(jump_asks);
  // No target paints nothing at all.
  EXPECT_TRUE(paint(std::nullopt, 0.75f).first.empty());
}

}  // namespace
}  // namespace nesk::studio::design
