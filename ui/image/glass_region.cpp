/*
 * Works out which backdrop area a glass needs blurred. The glass rectangle is grown on each side,
 * with each axis handled on its own as a 64-bit span so the growth cannot overflow, then clamped
 * back into a 32-bit rectangle. The growth is cut off at the extent plus the margin, but never
 * inside the glass itself.
 */
#include "ui/image/glass_region.h"

#include <algorithm>

namespace nesk::ui {
namespace {

struct Span {
  std::int64_t begin, end;
};

// The rectangle's span grown by `grow`, kept within the extent's span grown by the margin but
// never cut into the rectangle's own span.
Span spread(std::int64_t begin, std::int64_t end, std::int64_t grow, std::optional<Span> extent, std::int64_t margin) {
  Span out{begin - grow, end + grow};
  // An empty extent span counts as no extent. Example: a rect spanning 100..200, grow 80, extent
  // 0..150, margin 10. Begin is max(20, -10) = 20, then min(100, 20) = 20. End is min(280, 160) =
  // 160, then max(200, 160) = 200. The result spans 20..200.
  if (extent && extent->end > extent->begin) {
    out.begin = std::min(begin, std::max(out.begin, extent->begin - margin));
    out.end = std::max(end, std::min(out.end, extent->end + margin));
  }
  return out;
}

std::int32_t to_i32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

core::IntRect grown(const core::IntRect& rect, std::int64_t grow_x, std::int64_t grow_y, std::uint32_t margin,
                    const std::optional<core::IntRect>& extent) {
  std::optional<Span> ex, ey;
  if (extent && !rect_is_empty(*extent)) {
    ex = Span{extent->x, rect_right(*extent)};
    ey = Span{extent->y, rect_bottom(*extent)};
  }
  const Span x = spread(rect.x, rect_right(rect), grow_x, ex, margin);
  const Span y = spread(rect.y, rect_bottom(rect), grow_y, ey, margin);
  // to_i32 saturates the left and top edges. Width and height are measured from those saturated
  // edges and kept within 0..UINT32_MAX.
  const std::int32_t left = to_i32(x.begin), top = to_i32(y.begin);
  return {left, top, static_cast<std::uint32_t>(std::clamp<std::int64_t>(x.end - left, 0, UINT32_MAX)),
          static_cast<std::uint32_t>(std::clamp<std::int64_t>(y.end - top, 0, UINT32_MAX))};
}

}  // namespace

core::IntRect glass_needed_area(const core::IntRect& rect, std::uint32_t margin,
                                const std::optional<core::IntRect>& extent) {
  return grown(rect, margin, margin, margin, extent);
}

core::IntRect glass_region_area(const core::IntRect& rect, std::uint32_t margin,
                                const std::optional<core::IntRect>& extent) {
  // Enough for a capsule to grow to twice its size, or shrink and shift, with one blur.
  const std::int64_t slack_x = std::max<std::int64_t>(64, rect.width / 2);
  // Example: a 300-pixel-tall glass gets 150 pixels of slack above and below, a 100-pixel-tall one
  // the 64 minimum, each plus the margin.
  const std::int64_t slack_y = std::max<std::int64_t>(64, rect.height / 2);
  return grown(rect, slack_x + margin, slack_y + margin, margin, extent);
}

bool rect_holds(const core::IntRect& outer, const core::IntRect& inner) {
  if (rect_is_empty(inner)) return true;
  return inner.x >= outer.x && inner.y >= outer.y && rect_right(inner) <= rect_right(outer) &&
         rect_bottom(inner) <= rect_bottom(outer);
}

}  // namespace nesk::ui
