/*
 * Walks the hitboxes from top to bottom and gathers each node whose box holds the point, skipping
 * nodes shut out by a pointer-blocking hitbox already hit above them.
 */
#include "ui/input/hit_test.h"

namespace nesk::ui {

std::vector<int> hit_nodes(const ElementTree& tree, const std::vector<Hitbox>& hitboxes, Point point) {
  std::vector<int> hits;
  std::vector<int> blockers;
  for (auto it = hitboxes.rbegin(); it != hitboxes.rend(); ++it) {
    if (!it->bounds.contains(point)) continue;
    bool blocked = false;
    for (int b : blockers) {
      // A blocker lets through only nodes whose subtree holds it, so any blocker outside this node
      // hides it.
      if (!tree.contains(it->node, b)) {
        blocked = true;
        break;
      }
    }
    if (blocked) continue;
    hits.push_back(it->node);
    if (it->blocks_pointer) blockers.push_back(it->node);
  }
  return hits;
}

}  // namespace nesk::ui
