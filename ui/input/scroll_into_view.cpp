#include "ui/input/scroll_into_view.h"

#include <algorithm>

namespace nesk::ui {

bool scroll_into_view(const ElementTree& tree, int node, InteractionState& state) {
  Rect target = tree.node(node).bounds;
  bool changed = false;
  for (int a = tree.node(node).parent; a >= 0; a = tree.node(a).parent) {
    const Node& scroller = tree.node(a);
    if (!scroller.data->style.scroll_y || scroller.global_id == 0) continue;
    // The frame was laid out at the node's own offset; input since may have moved it on.
    const float current = std::clamp(state.scroll_offset(scroller.global_id), 0.0f, scroller.scroll_max);
    target.y -= current - scroller.scroll_offset;
    // The view is the padding box, where the scroller clips its content.
    const Rect view = inset(scroller.bounds, scroller.data->style.border_widths);
    float delta = 0;
    if (target.y < view.y || target.height > view.height) {
      delta = target.y - view.y;
    } else if (target.bottom() > view.bottom()) {
      delta = target.bottom() - view.bottom();
    }
    const float offset = std::clamp(current + delta, 0.0f, scroller.scroll_max);
    if (offset != current) {
      state.scroll_offsets[scroller.global_id] = offset;
      changed = true;
    }
    target.y -= offset - current;
  }
  return changed;
}

}  // namespace nesk::ui
