#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "ui/element/element.h"

namespace nesk::ui {

// A scrolling list of `row_count` rows, each `row_height` tall, that builds only the rows near
// its view: a folder with 20,000 subfolders costs a frame what a screenful does. The list
// scrolls like any overflow_y_scroll element over the whole range; give it a height (h, grow)
// or it grows to hold every row. Each row render_row(index) returns is placed at
// index * row_height, as wide as the list and row_height tall; a row without an id gets
// ("row", index), so that hover, press and focus find it again across frames.
//
// Keyboard focus keeps working: the row holding the focus and its neighbours are built even
// when scrolled away, so that Tab (or a listener's focus_next) from it lands on the next row,
// which then scrolls into view.
Element uniform_list(ElementId id, std::size_t row_count, float row_height,
                     std::function<Element(std::size_t index)> render_row);

// Rows built beyond each end of the view.
inline constexpr std::size_t kListOverscan = 2;

// The rows a frame builds: those meeting the view [offset, offset + viewport) (the offset
// clamped to the list's range), kListOverscan more each side, and the focused row with its
// neighbours; indices ascending. [seen_first, seen_end) are the rows the view meets.
struct RowPlan {
  std::size_t first = 0;
  std::size_t end = 0;
  std::size_t seen_first = 0;
  std::size_t seen_end = 0;
  std::vector<std::size_t> indices;
};
RowPlan plan_rows(std::size_t row_count, float row_height, float offset, float viewport,
                  std::optional<std::size_t> focused_row);

}  // namespace nesk::ui
