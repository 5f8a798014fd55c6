#pragma once

#include <string_view>
#include <vector>

#include "core/error.h"
#include "ui/paint/display_list.h"
#include "ui/svg/svg_style.h"

namespace nesk::ui {

// One drawable element of an icon: its outline in view-box units and how it is painted.
struct SvgShape {
  std::vector<PathVerb> path;
  SvgStyle style;
};

// An icon document read once and drawn at any size and tint.
struct SvgIcon {
  Rect view_box;
  std::vector<SvgShape> shapes;  // in drawing order
};

// Reads an SVG icon document: the root's view box (or its width and height), groups, and the
// elements path, line, polyline, polygon, circle, ellipse and rect (with rx and ry), with
// presentation attributes inherited from the elements around them. Other elements are skipped.
core::Result<SvgIcon> parse_svg_icon(std::string_view document);

}  // namespace nesk::ui
