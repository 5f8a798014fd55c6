#pragma once

#include <vector>

#include "ui/paint/display_list.h"
#include "ui/paint/frame_context.h"
#include "ui/element/element_tree.h"

namespace nesk::ui {

// Where a painted element takes the pointer: its border box cut by the clips around it.
struct Hitbox {
  int node = -1;
  Rect bounds;
  bool blocks_pointer = false;
};

// What painting a laid-out tree gives: the commands to draw, and for input the hitboxes and
// every node's paint order (tree order, with overlay subtrees moved to the end).
struct PaintedFrame {
  DisplayList list;
  std::vector<Hitbox> hitboxes;  // bottom to top
  std::vector<int> paint_order;
};

// Paint steps of canvases get the frame's context.
PaintedFrame paint(const ElementTree& tree, FrameContext& frame);

}  // namespace nesk::ui
