#include "ui/element/flex_layout.h"

#include <algorithm>

#include "ui/element/flex_lengths.h"

namespace nesk::ui {

using flex::less;
using flex::main_of;
using flex::resolve;

void FlexLayout::run(Size viewport, FrameContext& frame) {
  cache_.assign(static_cast<std::size_t>(tree_.size()), {});
  if (tree_.size() == 0) return;
  const Style& s = tree_.node(0).data->style;
  const MaybeSize window{viewport.width, viewport.height};
  const float width = resolve(s.width, viewport.width).value_or(viewport.width);
  const float height = resolve(s.height, viewport.height).value_or(viewport.height);
  place(0, {0, 0, width, height}, window);
  std::vector<Rect> children;
  for (Node& n : tree_.nodes()) {
    if (!n.data->after_layout) continue;
    children.clear();
    for (int c : n.children) children.push_back(tree_.node(c).bounds);
    n.data->after_layout(n.bounds, children, frame);
  }
}

Size FlexLayout::measure(int node, std::optional<float> width, WidthMode mode, MaybeSize containing) {
  auto& entries = cache_[static_cast<std::size_t>(node)];
  for (const CacheEntry& e : entries) {
    if (e.width == width && e.mode == mode && e.containing == containing) return e.result;
  }
  const Size result = measure_uncached(node, width, mode, containing);
  cache_[static_cast<std::size_t>(node)].push_back({width, mode, containing, result});
  return result;
}

// The border-box size a node takes when its parent does not impose one; `containing` sizes its
// percentages.
Size FlexLayout::measure_uncached(int node, std::optional<float> width, WidthMode mode, MaybeSize containing) {
  const Node& n = tree_.node(node);
  const Style& s = n.data->style;
  const Edges f = padding_and_border(s);
  if (mode == WidthMode::MinContent) width = 0.0f;
  std::optional<float> w = mode == WidthMode::Exact      ? width
                           : mode == WidthMode::MinContent ? std::nullopt
                                                           : resolve(s.width, containing.width);
  std::optional<float> h = resolve(s.height, containing.height);

  if (n.is_text()) {
    const std::optional<float> room = less(w ? w : width, f.horizontal());
    Size t = measurer_.measure(*n.data->text, n.text.font, n.text.wrap, room);
    if (n.text.wrap == TextWrap::Ellipsis && room) t.width = std::min(t.width, *room);
    w = w.value_or(t.width + f.horizontal());
    h = h.value_or(t.height + f.vertical());
  } else {
    if (!w) {
      // Fit the content: as wide as it wants, narrowed to the room there is, but never below
      // its narrowest (every line broken, every shrinkable child at its minimum).
      const std::optional<float> inner_h = less(h, f.vertical());
      const float widest = arrange(node, std::nullopt, inner_h).content.width + f.horizontal();
      if (width && widest > *width) {
        const float narrowest = arrange(node, 0.0f, inner_h).content.width + f.horizontal();
        w = std::max(*width, narrowest);
      } else {
        w = widest;
      }
    }
    if (!h) h = arrange(node, std::max(0.0f, *w - f.horizontal()), std::nullopt).content.height + f.vertical();
  }
  const float min_w = resolve(s.min_width, containing.width).value_or(0);
  const float min_h = resolve(s.min_height, containing.height).value_or(0);
  return {std::max({*w, min_w, f.horizontal()}), std::max({*h, min_h, f.vertical()})};
}

void FlexLayout::place(int node, Rect box, MaybeSize containing) {
  Node& n = tree_.node(node);
  const Style& s = n.data->style;
  if (s.position == Position::Relative) {
    // A relative element is drawn moved by its insets but keeps its place in the flow.
    if (const auto l = resolve(s.left, containing.width)) {
      box.x += *l;
    } else if (const auto r = resolve(s.right, containing.width)) {
      box.x -= *r;
    }
    if (const auto t = resolve(s.top, containing.height)) {
      box.y += *t;
    } else if (const auto b = resolve(s.bottom, containing.height)) {
      box.y -= *b;
    }
  }
  n.bounds = box;
  if (n.is_text()) return;

  const Rect content = inset(box, padding_and_border(s));
  const bool row = s.direction == Direction::Row;
  const Arrangement arrangement = arrange(node, content.width, content.height);
  const MaybeSize inner{content.width, content.height};
  // A scrolling element moves its content up by the offset, which a shorter content (after a
  // resize, say) may have to bring back within range.
  float shift = 0;
  if (s.scroll_y) {
    Node& scroller = tree_.node(node);
    scroller.scroll_max = std::max(0.0f, arrangement.content.height - content.height);
    scroller.scroll_offset = std::clamp(scroller.scroll_offset, 0.0f, scroller.scroll_max);
    shift = scroller.scroll_offset;
  }
  for (const Item& item : arrangement.items) {
    const float x = content.x + (row ? item.main_pos : item.cross_pos);
    const float y = content.y + (row ? item.cross_pos : item.main_pos) - shift;
    place(item.node, {x, y, row ? item.main : item.cross, row ? item.cross : item.main}, inner);
  }
  Rect padding_box = inset(box, s.border_widths);
  padding_box.y -= shift;
  for (int c : tree_.node(node).children) {
    if (tree_.node(c).data->style.position == Position::Absolute) place_absolute(c, padding_box);
  }
}

// An absolute element leaves the flow. Its insets are measured from its parent's padding box;
// given both insets of an axis it spans between them, given one it keeps its own size against
// that side, given none it sits at the box's start.
void FlexLayout::place_absolute(int node, Rect padding_box) {
  const Style& s = tree_.node(node).data->style;
  const MaybeSize containing{padding_box.width, padding_box.height};
  const auto left = resolve(s.left, padding_box.width);
  const auto right = resolve(s.right, padding_box.width);
  const auto top = resolve(s.top, padding_box.height);
  const auto bottom = resolve(s.bottom, padding_box.height);

  std::optional<float> w = resolve(s.width, padding_box.width);
  if (!w && left && right) w = std::max(0.0f, padding_box.width - *left - *right - s.margin.horizontal());
  if (!w) {
    const float room = padding_box.width - left.value_or(0) - right.value_or(0) - s.margin.horizontal();
    w = measure(node, std::max(0.0f, room), WidthMode::Room, containing).width;
  }
  std::optional<float> h = resolve(s.height, padding_box.height);
  if (!h && top && bottom) h = std::max(0.0f, padding_box.height - *top - *bottom - s.margin.vertical());
  if (!h) h = measure(node, *w, WidthMode::Exact, containing).height;
  w = std::max(*w, resolve(s.min_width, padding_box.width).value_or(0));
  h = std::max(*h, resolve(s.min_height, padding_box.height).value_or(0));

  const float x = left    ? padding_box.x + *left + s.margin.left
                  : right ? padding_box.right() - *right - s.margin.right - *w
                          : padding_box.x + s.margin.left;
  const float y = top      ? padding_box.y + *top + s.margin.top
                  : bottom ? padding_box.bottom() - *bottom - s.margin.bottom - *h
                           : padding_box.y + s.margin.top;
  place(node, {x, y, *w, *h}, containing);
}

}  // namespace nesk::ui
