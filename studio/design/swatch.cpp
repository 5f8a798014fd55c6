#include "studio/design/swatch.h"

#include <cstdio>

#include "studio/design/icons.h"
#include "studio/design/interaction_styles.h"

namespace nesk::studio::design {

const char* const CHECK_ICON =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" )"
    R"(stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round">)"
    R"(<path d="M20 6 9 17l-5-5"/></svg>)";

namespace {

// Plain weighted luma of the 8-bit channels, no gamma.
double luma(std::uint32_t rgb) {
  const double r = ((rgb >> 16) & 0xFF) / 255.0, g = ((rgb >> 8) & 0xFF) / 255.0, b = (rgb & 0xFF) / 255.0;
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

}  // namespace

ui::Element color_swatch(const ui::ElementId& id, std::uint32_t rgb, bool selected, float size, ui::Hsla ring) {
  char name[8];
  std::snprintf(name, sizeof name, "#%06X", rgb & 0xFFFFFF);
  ui::Element swatch = ui::div()
                           .id(id)
                           .size(size)
                           .rounded(9999)
                           .bg(ui::rgb(rgb & 0xFFFFFF))
                           .items_center()
                           .justify_center()
                           .cursor(ui::Cursor::Hand)
                           .tab_stop()
                           .role(ui::Role::Radio)  // one colour of several is chosen
                           .label(name)
                           .selected(selected)
                           .border(1)
                           .border_colour(ui::Hsla{});
  swatch = focus_border(std::move(swatch), ring);
  const double l = luma(rgb);
  if (l > 0.93) {
    const ui::Hsla shade = ui::rgb(0x000000).opacity(0.1f);
    swatch = std::move(swatch).shadow({ui::BoxShadow{shade, {0, 1}, 3, 0}, ui::BoxShadow{shade, {0, 1}, 2, -1}});
  }
  if (selected) swatch = std::move(swatch).child(svg_icon(CHECK_ICON, 14, ui::rgb(l > 0.55 ? 0x15202B : 0xFFFFFF)));
  return swatch;
}

ui::Element separator(ui::Hsla colour) {
  return ui::div().w(1).h(15).shrink(0).margin(ui::Edges{0, 3, 0, 3}).bg(colour.opacity(0.14f));
}

}  // namespace nesk::studio::design
