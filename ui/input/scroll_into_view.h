#pragma once

#include "ui/element/element_tree.h"
#include "ui/input/interaction_state.h"

namespace nesk::ui {

// Scrolls the scrolling ancestors of a laid-out node (innermost first) by as little as brings
// it wholly into each one's view, its top first when it is taller than the view. Offsets go to
// `state` for the next frame; wheel turns already there since the frame count. True when an
// offset changed.
bool scroll_into_view(const ElementTree& tree, int node, InteractionState& state);

}  // namespace nesk::ui
