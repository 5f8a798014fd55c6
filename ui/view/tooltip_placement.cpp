#include "ui/view/tooltip_placement.h"

#include <algorithm>

namespace nesk::ui {
namespace {

// Kept inside [margin, limit - margin], the near margin winning when the span is too small.
float keep_inside(float start, float length, float limit, float margin) {
  return std::max(std::min(start, limit - margin - length), margin);
}

}  // namespace

Rect place_tooltip(const Rect& anchor, Size tip, Size window, Point offset, float margin) {
  const float x = anchor.x + anchor.width / 2 - tip.width / 2 + offset.x;
  float y = anchor.bottom() + offset.y;
  if (y + tip.height > window.height - margin) {
    const float above = anchor.y - offset.y - tip.height;
    if (above >= margin) y = above;
  }
  return {keep_inside(x, tip.width, window.width, margin), keep_inside(y, tip.height, window.height, margin),
          tip.width, tip.height};
}

}  // namespace nesk::ui
