/*
 * Places the tray panel on screen. current_panel_anchors reads the live cursor and the resident's
 * icon rectangle, and place_panel turns those anchors and a Monitors view into a rectangle in
 * physical pixels. The anchor is the icon's centre when the icon lies on some monitor, else the
 * cursor, else the origin. The size is scaled by that monitor's DPI and capped to its work area,
 * and the result is clamped inside that area.
 */
#include "studio/main/place_panel.h"

#include <algorithm>
#include <cmath>

#include "core/document/numeric.h"
#include "core/resident_messages.h"

namespace nesk::studio {
namespace {

// A scaled length: the nearest integer, halves away from zero, saturated; NaN gives 0.
std::int32_t scaled(int length, float scale) {
  return core::to_i32_saturating(core::round_half_away(static_cast<float>(length) * scale));
}

bool empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

PanelAnchors current_panel_anchors() {
  PanelAnchors anchors;
  POINT cursor{};
  if (GetCursorPos(&cursor)) anchors.cursor = cursor;
  anchors.tray_icon = core::tray_icon_rect();
  return anchors;
}

core::IntRect place_panel(const PanelAnchors& anchors, const ui::win32::Monitors& monitors) {
  const POINT cursor = anchors.cursor.value_or(POINT{0, 0});
  POINT anchor = cursor;
  LONG anchor_top = cursor.y, anchor_bottom = cursor.y;
  // An icon rectangle that no monitor holds is ignored, so the cursor anchors instead.
  if (anchors.tray_icon && monitors.at_rect(*anchors.tray_icon)) {
    const RECT& icon = *anchors.tray_icon;
    anchor = {(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2};
    anchor_top = icon.top;
    anchor_bottom = icon.bottom;
  }
  const HMONITOR monitor = monitors.nearest(anchor);
  RECT work = monitors.work_area(monitor);
  // Without a work area the panel would shrink to a pixel: the primary monitor's serves.
  if (empty(work)) work = monitors.work_area(monitors.nearest(POINT{0, 0}));
  // At 144 DPI the scale is 1.5: 365 by 436 becomes 548 by 654 (547.5 rounds away from zero), and
  // the gap becomes 12.
  const float scale = static_cast<float>(monitors.dpi(monitor).value_or(96)) / 96.0f;

  const std::int32_t h = std::min<std::int32_t>(std::max<std::int32_t>(work.bottom - work.top, 1), scaled(PANEL_HEIGHT, scale));
  const std::int32_t gap = scaled(PANEL_GAP, scale);
  const std::int32_t above = anchor_top - gap - h;
  std::int32_t y = above;
  // Below is taken only when the whole panel fits there; otherwise the panel stays above and is
  // clamped down to the work area's top.
  if (above < work.top) {
    const std::int32_t below = anchor_bottom + gap;
    if (below + h <= work.bottom) y = below;
  }
  const std::int32_t w = std::min<std::int32_t>(std::max<std::int32_t>(work.right - work.left, 1), scaled(PANEL_WIDTH, scale));
  std::int32_t x = anchor.x - w / 2;
  x = x < work.left ? work.left : std::min<std::int32_t>(x, std::max<std::int32_t>(work.left, work.right - w));
  y = y < work.top ? work.top : std::min<std::int32_t>(y, std::max<std::int32_t>(work.top, work.bottom - h));
  return core::IntRect{x, y, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)};
}

}  // namespace nesk::studio
