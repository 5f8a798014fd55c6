#pragma once

#include "ui/element/element_tree.h"
#include "ui/paint/painter.h"
#include "ui/text/text_measurer.h"

namespace nesk::ui {

// One frame of a window: the tree as laid out and what painting it gave. It serves input until
// the next frame replaces it.
struct Frame {
  ElementTree tree;
  PaintedFrame painted;
};

// Builds, lays out and paints a frame from the root element a view returned, outside any
// window (tests, benchmarks): its steps see the time now, and their frame requests go nowhere.
Frame render_frame(Element root, const InteractionState& state, Size viewport, TextMeasurer& measurer,
                   const ResolvedText& window_text);

}  // namespace nesk::ui
