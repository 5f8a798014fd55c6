/*
 * Computes tab order over an element tree. Stops are the nodes marked tab_stop that have a focus
 * key, in index order. find_focused locates a key by linear scan, and next_tab_stop steps around
 * the stops cyclically.
 */
#include "ui/input/focus_order.h"

#include <algorithm>

namespace nesk::ui {

std::vector<int> tab_order(const ElementTree& tree) {
  std::vector<int> stops;
  for (int i = 0; i < tree.size(); ++i) {
    if (tree.node(i).data->tab_stop && tree.node(i).focus_key) stops.push_back(i);
  }
  return stops;
}

int find_focused(const ElementTree& tree, const std::optional<FocusKey>& focused) {
  if (!focused) return -1;
  for (int i = 0; i < tree.size(); ++i) {
    if (tree.node(i).focus_key == focused) return i;
  }
  return -1;
}

std::optional<FocusKey> next_tab_stop(const ElementTree& tree, const std::optional<FocusKey>& focused,
                                      bool backwards) {
  const std::vector<int> stops = tab_order(tree);
  if (stops.empty()) return std::nullopt;
  const int current = find_focused(tree, focused);
  const auto at = std::ranges::find(stops, current);
  const auto count = static_cast<std::ptrdiff_t>(stops.size());
  std::ptrdiff_t k = 0;
  // When the focus is missing or not on a stop, forward starts at the first stop and backwards at
  // the last.
  if (at == stops.end()) {
    k = backwards ? count - 1 : 0;
  } else {
    // Adding count - 1 steps back without going negative. With 3 stops, back from index 0 gives (0
    // + 2) % 3 = 2, and forward from index 2 gives 0.
    k = ((at - stops.begin()) + (backwards ? count - 1 : 1)) % count;
  }
  return tree.node(stops[static_cast<std::size_t>(k)]).focus_key;
}

}  // namespace nesk::ui
