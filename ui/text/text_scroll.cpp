#include "ui/text/text_scroll.h"

#include <algorithm>

namespace nesk::ui {

// Example: offset 0, visible width 100, a caret 2 wide at 130 in text 130 wide gives an offset of
// 32, which the clamp keeps.
float keep_caret_visible(float offset, float caret_x, float caret_width, float visible_width, float text_width) {
  if (caret_x < offset) offset = caret_x;
  if (caret_x + caret_width > offset + visible_width) offset = caret_x + caret_width - visible_width;
  const float furthest = std::max(0.0f, std::max(text_width, caret_x + caret_width) - visible_width);
  return std::clamp(offset, 0.0f, furthest);
}

}  // namespace nesk::ui
