#pragma once

#include <optional>
#include <vector>

#include "ui/element/element_tree.h"

namespace nesk::ui {

// The tab stops of a frame in tree order.
std::vector<int> tab_order(const ElementTree& tree);

// The node that holds the focus key, or -1.
int find_focused(const ElementTree& tree, const std::optional<FocusKey>& focused);

// The tab stop after (or, backwards, before) the focused one, wrapping around at the ends; from
// no focus, or focus on an element that is not a tab stop, the first (last) one. Nothing when
// the frame has no tab stop.
std::optional<FocusKey> next_tab_stop(const ElementTree& tree, const std::optional<FocusKey>& focused,
                                      bool backwards);

}  // namespace nesk::ui
