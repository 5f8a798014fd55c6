/*
 * Builds the scrolling column that holds a uniform list, and works out from the scroll offset,
 * view height and focused row which row indices a frame builds.
 */
#include "ui/element/uniform_list.h"

#include <algorithm>
#include <cmath>

namespace nesk::ui {

Element uniform_list(ElementId id, std::size_t row_count, float row_height,
                     std::function<Element(std::size_t index)> render_row) {
  Element list = div().id(std::move(id)).flex_col().overflow_y_scroll();
  list.data().uniform_rows = UniformRows{row_count, row_height, std::move(render_row)};
  return list;
}

RowPlan plan_rows(std::size_t row_count, float row_height, float offset, float viewport,
                  std::optional<std::size_t> focused_row) {
  RowPlan plan;
  // The negated test also rejects a NaN row height, so zero, negative or NaN heights all give an
  // empty plan.
  if (row_count == 0 || !(row_height > 0)) return plan;
  // Doubles: 20,000 rows reach offsets where a float keeps few fractional bits.
  const double h = row_height;
  const double content = h * static_cast<double>(row_count);
  const double view = std::max(0.0, static_cast<double>(viewport));
  // The top is kept between zero and the last full view, so an overscrolled offset still meets
  // real rows.
  const double top = std::clamp(static_cast<double>(offset), 0.0, std::max(0.0, content - view));
  // For example, height 20, offset 50 and view 100 give seen_first 2 and seen_end 8, so with
  // overscan first is 0 and end is 10.
  plan.seen_first = std::min(row_count - 1, static_cast<std::size_t>(std::floor(top / h)));
  // The lower bound keeps at least one seen row even when the view has zero height.
  plan.seen_end = std::clamp(static_cast<std::size_t>(std::ceil((top + view) / h)), plan.seen_first + 1, row_count);
  plan.first = plan.seen_first > kListOverscan ? plan.seen_first - kListOverscan : 0;
  plan.end = std::min(row_count, plan.seen_end + kListOverscan);
  // The extra three leave room for the focused row and its two neighbours appended below.
  plan.indices.reserve(plan.end - plan.first + 3);
  for (std::size_t i = plan.first; i < plan.end; ++i) plan.indices.push_back(i);
  if (focused_row && *focused_row < row_count) {
    const std::size_t f = *focused_row;
    // These may repeat or come before the range, so the sort and unique keep the indices ascending
    // and distinct.
    for (std::size_t i = f > 0 ? f - 1 : 0; i <= f + 1 && i < row_count; ++i) plan.indices.push_back(i);
    std::ranges::sort(plan.indices);
    const auto [from, to] = std::ranges::unique(plan.indices);
    plan.indices.erase(from, to);
  }
  return plan;
}

}  // namespace nesk::ui
