/*
 * Turns an SVG document into a fixed-size icon element, parsing through a process-wide cache; a
 * document that fails to parse leaves the sized box empty.
 */
#include "studio/design/icons.h"

#include "ui/svg/svg_icon_cache.h"

namespace nesk::studio::design {

ui::Element svg_icon(std::string_view svg, float size, ui::Hsla colour) {
  static ui::SvgIconCache icons;  // UI thread only
  ui::Element icon = ui::div().size(size).grow(0).shrink(0).text_colour(colour);
  const auto parsed = icons.get(svg);
  if (parsed.ok()) icon = std::move(icon).icon(parsed.value());
  return icon;
}

}  // namespace nesk::studio::design
