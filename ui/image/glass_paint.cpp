/*
 * Checks that the glass has a box and a backdrop with pixels, then records it as one display-list
 * command with its corner radius capped to half the short side.
 */
#include "ui/image/glass_paint.h"

#include <algorithm>
#include <utility>

namespace nesk::ui {

void paint_glass(const Rect& box, float corner_radius, const GlassParams& params, GlassBackdrop backdrop,
                 DisplayList& list) {
  if (box.empty() || !backdrop.pixels || backdrop.pixels->width == 0 || backdrop.pixels->height == 0) return;
  const float most = std::min(box.width, box.height) / 2;
  list.push_back(GlassCommand{std::move(backdrop), box, std::clamp(corner_radius, 0.0f, most), params});
}

}  // namespace nesk::ui
