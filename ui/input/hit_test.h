#pragma once

#include <vector>

#include "ui/element/element_tree.h"
#include "ui/paint/painter.h"

namespace nesk::ui {

// The nodes under a point, topmost first. A node counts when its hitbox holds the point and no
// pointer-blocking hitbox painted above it holds the point too, unless that blocker lies inside
// the node's own subtree: a dialog that blocks the canvas under it still lets its own buttons
// and its ancestors see the pointer.
std::vector<int> hit_nodes(const ElementTree& tree, const std::vector<Hitbox>& hitboxes, Point point);

}  // namespace nesk::ui
