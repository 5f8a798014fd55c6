#pragma once

#include <vector>

#include "ui/paint/display_list.h"

namespace nesk::ui {

// The basic SVG shapes as path verbs in the document's units, each one closed subpath except
// the open line and polyline.
std::vector<PathVerb> line_path(Point from, Point to);
std::vector<PathVerb> polyline_path(const std::vector<Point>& points, bool closed);
std::vector<PathVerb> ellipse_path(Point centre, float rx, float ry);
// A rectangle with corner radii rx, ry (already resolved: each at most half the side).
std::vector<PathVerb> rect_path(const Rect& rect, float rx, float ry);

}  // namespace nesk::ui
