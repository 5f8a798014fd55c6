/*
 * Hit-tests and drags a rectangle's eight handles. handle_hit returns the first handle in
 * ALL_HANDLES order that lies within the radius of the point. rect_from_handle moves only the
 * edges that the handle names to the rounded pointer position and keeps the result at least one
 * pixel wide and high.
 */
#include "studio/editor/input/handle_geometry.h"

#include <algorithm>

#include "core/document/numeric.h"

namespace nesk::studio::editor {

std::optional<Handle> handle_hit(float x, float y, float radius, const core::IntRect& rect) {
  for (Handle h : ALL_HANDLES) {
    const core::Point p = handle_point(rect, h);
    // On a small rectangle the grab areas overlap, and the earlier handle in the order wins;
    // TopLeft beats Top.
    if (core::distance(p.x, p.y, x, y) <= radius) return h;
  }
  return std::nullopt;
}

core::IntRect rect_from_handle(const core::IntRect& rect, Handle handle, float x, float y) {
  // The value is saturated to 32 bits and held in 64 bits, so bottom - 1 and right - left cannot
  // overflow.
  const std::int64_t px = core::to_i32_saturating(core::round_half_away(x));
  const std::int64_t py = core::to_i32_saturating(core::round_half_away(y));
  std::int64_t left = rect.x, top = rect.y, right = core::rect_right(rect), bottom = core::rect_bottom(rect);
  switch (handle) {
    case Handle::TopLeft:
    case Handle::Top:
    // With y 10 and height 20 (bottom 30), dragging the top to 40 gives a top of 29 and a height
    // of 1.
    case Handle::TopRight: top = std::min(py, bottom - 1); break;
    case Handle::BottomRight:
    case Handle::Bottom:
    case Handle::BottomLeft: bottom = std::max(py, top + 1); break;
    default: break;
  }
  switch (handle) {
    case Handle::TopLeft:
    case Handle::BottomLeft:
    case Handle::Left: left = std::min(px, right - 1); break;
    case Handle::TopRight:
    case Handle::Right:
    case Handle::BottomRight: right = std::max(px, left + 1); break;
    default: break;
  }
  return core::IntRect{core::narrow_i32_saturating(left), core::narrow_i32_saturating(top),
                       core::narrow_u32_saturating(right - left), core::narrow_u32_saturating(bottom - top)};
}

}  // namespace nesk::studio::editor
