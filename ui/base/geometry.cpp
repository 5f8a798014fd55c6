/*
 * Rectangle arithmetic for layout and painting: the overlap of two rectangles, insetting by edges,
 * and limiting corner radii to what a size can hold.
 */
#include "ui/base/geometry.h"

#include <algorithm>

namespace nesk::ui {

Rect intersect(const Rect& a, const Rect& b) {
  const float left = std::max(a.x, b.x);
  const float top = std::max(a.y, b.y);
  const float right = std::min(a.right(), b.right());
  const float bottom = std::min(a.bottom(), b.bottom());
  // Rectangles that are disjoint or only touch give a zero-size rectangle instead of a negative
  // one; (0,0,10,10) and (10,0,5,5) share only an edge, so the width is 0.
  if (right <= left || bottom <= top) return {left, top, 0, 0};
  return {left, top, right - left, bottom - top};
}

Rect inset(const Rect& r, const Edges& e) {
  // The position moves by left and top even when the size clamps to zero.
  return {r.x + e.left, r.y + e.top, std::max(0.0f, r.width - e.horizontal()),
          std::max(0.0f, r.height - e.vertical())};
}

Corners clamp_radii(const Corners& radii, Size size) {
  // A 40 by 20 size limits every radius to 10; negative radii clamp to 0.
  const float limit = std::max(0.0f, std::min(size.width, size.height) / 2);
  const auto clamp = [limit](float r) { return std::clamp(r, 0.0f, limit); };
  return {clamp(radii.top_left), clamp(radii.top_right), clamp(radii.bottom_right), clamp(radii.bottom_left)};
}

}  // namespace nesk::ui
