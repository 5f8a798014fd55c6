#pragma once

#include <vector>

#include "ui/paint/display_list.h"

namespace nesk::ui {

// An SVG elliptical arc from `from` to `to`, as cubic curves of at most a quarter turn each,
// appended to `verbs`. Radii too small to reach are scaled up as SVG requires; a zero radius
// gives a straight line, and coinciding ends give nothing.
struct SvgArc {
  float rx = 0;
  float ry = 0;
  float rotation_degrees = 0;
  bool large_arc = false;
  bool sweep = false;
};
void append_arc(std::vector<PathVerb>& verbs, Point from, const SvgArc& arc, Point to);

}  // namespace nesk::ui
