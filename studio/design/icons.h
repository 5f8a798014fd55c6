#pragma once

#include <string_view>

#include "ui/element/element.h"

// An icon document of the studio's one style: the shapes in a 24 × 24 view box, stroked 2 px wide
// in the current colour with round caps and joins, unfilled.
#define NESK_STROKE_ICON(shapes)                                                                              \
  R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" )" \
  R"(stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round">)" shapes "</svg>"

namespace nesk::studio::design {

// The check mark: a chosen colour, a confirming button.
inline constexpr std::string_view CHECK_ICON = NESK_STROKE_ICON(R"(<path d="M20 6 9 17l-5-5"/>)");

// An icon from an inline SVG document (24 × 24 view box, strokes in the current colour): an
// element `size` logical pixels square that neither grows nor shrinks, its strokes in `colour`.
// Each document is read once per process; one that cannot be read draws nothing (every built-in
// icon is read in a test).
ui::Element svg_icon(std::string_view svg, float size, ui::Hsla colour);

}  // namespace nesk::studio::design
