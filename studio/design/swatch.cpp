/*
 * Builds small toolbar pieces: colour chips and vertical separators. color_swatch names each chip
 * by its hex code and styles focus through focus_border. It uses the fill's luma to decide both
 * whether the chip gets a shadow and what colour its check mark takes.
 */
#include "studio/design/swatch.h"

#include <cstdio>

#include "studio/design/icons.h"
#include "studio/design/interaction_styles.h"
#include "studio/design/soft_shadow.h"

namespace nesk::studio::design {
namespace {

// Plain weighted luma of the 8-bit channels, no gamma.
double luma(std::uint32_t rgb) {
  // Each channel is scaled to 0..1; for example, 0xFFFFFF gives luma 1 and 0x808080 gives about
  // 0.502.
  const double r = ((rgb >> 16) & 0xFF) / 255.0, g = ((rgb >> 8) & 0xFF) / 255.0, b = (rgb & 0xFF) / 255.0;
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

}  // namespace

ui::Element color_swatch(const ui::ElementId& id, std::uint32_t rgb, bool selected, float size, ui::Hsla ring) {
  char name[8];
  // Eight bytes hold the "#", six hex digits and the terminator; the mask keeps any top byte out
  // of the name.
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
                           .label(name)
                           .selected(selected)
                           .border(1)
                           .border_colour(ui::Hsla{});
  swatch = focus_border(std::move(swatch), ring);
  const double l = luma(rgb);
  // Only near-white fills get the shadow: 0xFAFBFC has luma about 0.984, above 0.93.
  if (l > 0.93) swatch = std::move(swatch).shadow(soft_shadow());
  // The mark is dark on fills with luma above 0.55 and white otherwise; yellow 0xF7DA4A has luma
  // about 0.84, so it gets the dark mark.
  if (selected) swatch = std::move(swatch).child(svg_icon(CHECK_ICON, 14, ui::rgb(l > 0.55 ? 0x15202B : 0xFFFFFF)));
  return swatch;
}

ui::Element separator(ui::Hsla colour) {
  return ui::div().w(1).h(15).shrink(0).margin(ui::Edges{0, 3, 0, 3}).bg(colour.opacity(0.14f));
}

}  // namespace nesk::studio::design
