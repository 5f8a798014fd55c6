#include "ui/element/flex_layout.h"

#include <algorithm>

#include "ui/element/flex_lengths.h"

namespace nesk::ui {

using flex::less;
using flex::main_of;
using flex::resolve;

namespace {
constexpr float kLineSlack = 0.01f;
}  // namespace

// The flex pass over a container's in-flow children, for content-box sizes that may be unknown.
FlexLayout::Arrangement FlexLayout::arrange(int node, std::optional<float> inner_width,
                                            std::optional<float> inner_height) {
  const Node& n = tree_.node(node);
  const Style& s = n.data->style;
  const bool row = s.direction == Direction::Row;
  const std::optional<float> inner_main = row ? inner_width : inner_height;
  const std::optional<float> inner_cross = row ? inner_height : inner_width;
  const float gap_main = row ? s.gap_x : s.gap_y;
  const float gap_cross = row ? s.gap_y : s.gap_x;
  const MaybeSize containing{inner_width, inner_height};

  struct Flex {
    int node;
    float margin_main_start, margin_main, margin_cross_start, margin_cross;
    float base, min_main, hypothetical, main = 0, cross = 0;
    bool frozen = false;
  };
  std::vector<Flex> flex;

  // 1. Flex base sizes. Each child starts from its basis, else its main size, else its content;
  //    and it may not shrink below its min size, whose automatic value is its narrowest content
  //    (none for a clipped child, whose overflow is hidden anyway).
  for (int c : n.children) {
    const Node& child = tree_.node(c);
    const Style& cs = child.data->style;
    if (cs.position == Position::Absolute) continue;
    Flex item{};
    item.node = c;
    item.margin_main_start = row ? cs.margin.left : cs.margin.top;
    item.margin_main = row ? cs.margin.horizontal() : cs.margin.vertical();
    item.margin_cross_start = row ? cs.margin.top : cs.margin.left;
    item.margin_cross = row ? cs.margin.vertical() : cs.margin.horizontal();
    const std::optional<float> room = row ? std::nullopt : less(inner_width, item.margin_cross);
    // A one-line column stretches a child without a width to the room there is, so its height is
    // its content's at that width: measured to fit, a row of growing labels would come out at its
    // narrowest, every label broken, and too tall.
    const bool stretched = room && !s.wrap && s.align == Align::Stretch && cs.width.kind == Length::Kind::Auto;
    const WidthMode across = stretched ? WidthMode::Exact : WidthMode::Room;
    const std::optional<float> specified = resolve(row ? cs.width : cs.height, inner_main);
    const std::optional<float> basis = resolve(cs.basis, inner_main);
    item.base = basis ? *basis : specified ? *specified : main_of(measure(c, room, across, containing), row);

    if (const auto min = resolve(row ? cs.min_width : cs.min_height, inner_main)) {
      item.min_main = *min;
    } else if (cs.overflow_hidden || (child.is_text() && child.text.wrap == TextWrap::Ellipsis)) {
      item.min_main = 0;
    } else {
      const float narrowest = row ? measure(c, std::nullopt, WidthMode::MinContent, containing).width
                                  : main_of(measure(c, room, across, containing), row);
      item.min_main = specified ? std::min(*specified, narrowest) : narrowest;
    }
    item.hypothetical = std::max(item.base, item.min_main);
    flex.push_back(item);
  }

  // 2. Lines. Without wrap (or without a known main size) everything shares one line;
  //    with wrap a child that would pass the end starts a new one.
  std::vector<std::pair<std::size_t, std::size_t>> lines;  // [begin, end) into flex
  {
    std::size_t begin = 0;
    float used = 0;
    for (std::size_t k = 0; k < flex.size(); ++k) {
      const float outer = flex[k].hypothetical + flex[k].margin_main;
      // A container measured at its own content width sums the same lengths in another order;
      // that float rounding must not start a line.
      if (s.wrap && inner_main && k > begin && used + gap_main + outer > *inner_main + kLineSlack) {
        lines.push_back({begin, k});
        begin = k;
        used = 0;
      }
      used += (k > begin ? gap_main : 0) + outer;
    }
    if (begin < flex.size()) lines.push_back({begin, flex.size()});
  }

  // 3. Flexible lengths. With a known main size each line hands out its free space by grow
  //    factor, or takes back its overflow by shrink factor times basis (large items give more),
  //    freezing any child that hits its min size and sharing the rest again among the others.
  for (auto [begin, end] : lines) {
    for (std::size_t k = begin; k < end; ++k) flex[k].main = flex[k].hypothetical;
    if (!inner_main) continue;
    const float gaps = gap_main * static_cast<float>(end - begin - 1);
    float used = gaps;
    for (std::size_t k = begin; k < end; ++k) used += flex[k].hypothetical + flex[k].margin_main;
    const bool growing = used < *inner_main;
    for (std::size_t k = begin; k < end; ++k) {
      const Style& cs = tree_.node(flex[k].node).data->style;
      flex[k].frozen = growing ? cs.grow <= 0 || flex[k].base > flex[k].hypothetical
                               : cs.shrink <= 0 || flex[k].base < flex[k].hypothetical;
    }
    for (;;) {
      float remaining = *inner_main - gaps;
      float factors = 0;
      for (std::size_t k = begin; k < end; ++k) {
        const Style& cs = tree_.node(flex[k].node).data->style;
        remaining -= flex[k].margin_main + (flex[k].frozen ? flex[k].main : flex[k].base);
        if (!flex[k].frozen) factors += growing ? cs.grow : cs.shrink * flex[k].base;
      }
      bool clamped = false;
      for (std::size_t k = begin; k < end; ++k) {
        if (flex[k].frozen) continue;
        const Style& cs = tree_.node(flex[k].node).data->style;
        const float factor = growing ? cs.grow : cs.shrink * flex[k].base;
        flex[k].main = flex[k].base + (factors > 0 ? remaining * factor / factors : 0);
        if (flex[k].main < flex[k].min_main) {
          flex[k].main = flex[k].min_main;
          flex[k].frozen = true;
          clamped = true;
        }
      }
      if (!clamped) break;
    }
  }

  // 4. Cross sizes from the final main sizes: a row's child is measured at its width, since
  //    wrapped text grows taller as it gets narrower.
  for (Flex& item : flex) {
    const Node& child = tree_.node(item.node);
    const Style& cs = child.data->style;
    if (const auto specified = resolve(row ? cs.height : cs.width, inner_cross)) {
      item.cross = *specified;
    } else if (row) {
      item.cross = measure(item.node, item.main, WidthMode::Exact, containing).height;
    } else {
      item.cross = measure(item.node, less(inner_width, item.margin_cross), WidthMode::Room, containing).width;
    }
    item.cross = std::max(item.cross, resolve(row ? cs.min_height : cs.min_width, inner_cross).value_or(0));
  }

  // 5. Line cross sizes: the tallest child, or the whole container for a single line, so that
  //    centring and stretching in one line use the container's own cross size.
  //    The content's own extent still counts the tallest child, for sizing the container.
  std::vector<float> line_cross;
  float content_cross = 0;
  for (auto [begin, end] : lines) {
    float tallest = 0;
    for (std::size_t k = begin; k < end; ++k) tallest = std::max(tallest, flex[k].cross + flex[k].margin_cross);
    line_cross.push_back(lines.size() == 1 && inner_cross ? *inner_cross : tallest);
    content_cross += tallest + (begin > 0 ? gap_cross : 0);
  }

  // 6. Stretch: a child without a cross size fills its line.
  if (s.align == Align::Stretch) {
    for (std::size_t l = 0; l < lines.size(); ++l) {
      for (std::size_t k = lines[l].first; k < lines[l].second; ++k) {
        const Style& cs = tree_.node(flex[k].node).data->style;
        if ((row ? cs.height : cs.width).kind != Length::Kind::Auto) continue;
        const float min_cross = resolve(row ? cs.min_height : cs.min_width, inner_cross).value_or(0);
        flex[k].cross = std::max(line_cross[l] - flex[k].margin_cross, min_cross);
      }
    }
  }

  // 7. Positions: justify spreads each line's leftover main space, align places each child in
  //    its line, and lines stack along the cross axis.
  Arrangement out;
  float cross_start = 0;
  float widest_line = 0;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const auto [begin, end] = lines[l];
    const std::size_t count = end - begin;
    float used = gap_main * static_cast<float>(count - 1);
    for (std::size_t k = begin; k < end; ++k) used += flex[k].main + flex[k].margin_main;
    widest_line = std::max(widest_line, used);
    const float free = inner_main ? *inner_main - used : 0;
    float cursor = 0;
    float between = gap_main;
    switch (s.justify) {
      case Justify::Start: break;
      case Justify::Center: cursor = free / 2; break;
      case Justify::End: cursor = free; break;
      case Justify::SpaceBetween:
        if (count > 1 && free > 0) between += free / static_cast<float>(count - 1);
        break;
    }
    for (std::size_t k = begin; k < end; ++k) {
      const Flex& item = flex[k];
      const float room = line_cross[l] - item.cross - item.margin_cross;
      float offset = 0;
      if (s.align == Align::Center) offset = room / 2;
      if (s.align == Align::End) offset = room;
      out.items.push_back({item.node, item.main, item.cross, cursor + item.margin_main_start,
                           cross_start + offset + item.margin_cross_start});
      cursor += item.main + item.margin_main + between;
    }
    cross_start += line_cross[l] + gap_cross;
  }
  out.content = row ? Size{widest_line, content_cross} : Size{content_cross, widest_line};
  return out;
}

}  // namespace nesk::ui
