/*
 * Builds the tree, lays it out and paints it, with every step sharing one context stamped with the
 * steady clock's time. Any frame requests made in that context are dropped on return.
 */
#include "ui/paint/frame.h"

#include "ui/element/flex_layout.h"

namespace nesk::ui {

Frame render_frame(Element root, const InteractionState& state, Size viewport, TextMeasurer& measurer,
                   const ResolvedText& window_text) {
  FrameContext frame(std::chrono::steady_clock::now());
  ElementTree tree(std::move(root), state, window_text);
  FlexLayout(tree, measurer).run(viewport, frame);
  PaintedFrame painted = paint(tree, frame);
  return Frame{std::move(tree), std::move(painted)};
}

}  // namespace nesk::ui
