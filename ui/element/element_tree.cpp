#include "ui/element/element_tree.h"

#include <algorithm>

#include "ui/element/uniform_list.h"

namespace nesk::ui {
namespace {

ResolvedText inherit(const ResolvedText& parent, const TextStyle& own) {
  ResolvedText t = parent;
  if (own.color) t.color = *own.color;
  if (own.family) t.font.family = *own.family;
  if (own.size) t.font.size = *own.size;
  if (own.weight) t.font.weight = *own.weight;
  if (own.wrap) t.wrap = *own.wrap;
  return t;
}

// A long list's view before any frame measured it: its own height when fixed, else a tall
// window's; a shorter view only builds a few rows too many, once.
constexpr float kFirstViewport = 1200;

float first_viewport(const Style& s) {
  if (s.height.kind != Length::Kind::Px) return kFirstViewport;
  return std::max(0.0f, s.height.value - padding_and_border(s).vertical());
}

int count(const Element& e) {
  int n = 1;
  for (const Element& c : e.children()) n += count(c);
  return n;
}

}  // namespace

ElementTree::ElementTree(Element root, const InteractionState& state, const ResolvedText& window_text) {
  nodes_.reserve(static_cast<std::size_t>(count(root)));
  const int index = add(std::move(root), -1, 0, state);
  // The root inherits from the window rather than from a parent.
  Node& r = node(index);
  r.text = inherit(window_text, r.data->style.text);
  inherit_text(1);
}

int ElementTree::append_to_root(Element element, const InteractionState& state) {
  const int index = add(std::move(element), 0, node(0).global_id, state);
  node(0).children.push_back(index);
  node(0).subtree_end = size();
  inherit_text(index);
  return index;
}

// Parents come before their children, so one pass in order passes the style down.
void ElementTree::inherit_text(int from) {
  for (int i = from; i < size(); ++i) {
    Node& n = node(i);
    n.text = inherit(node(n.parent).text, n.data->style.text);
  }
}

int ElementTree::add(Element element, int parent, GlobalId scope, const InteractionState& state) {
  const int index = size();
  nodes_.push_back(Node{});
  {
    Node& n = node(index);
    n.data = element.take_data();
    n.parent = parent;
    n.global_id = n.data->id ? global_id(scope, *n.data->id) : 0;
    if (n.data->style.scroll_y) n.scroll_offset = state.scroll_offset(n.global_id);
    if (n.data->focus_handle) {
      n.focus_key = n.data->focus_handle->key();
    } else if (n.data->focusable && n.global_id != 0) {
      n.focus_key = FocusKey{FocusKey::Kind::Element, n.global_id};
    }
    // Later states win where they set the same field: pressed over hover, focus over both.
    if (n.data->hover_style && state.is_hovered(n.global_id)) n.data->hover_style->apply_to(n.data->style);
    if (n.data->pressed_style && state.is_pressed(n.global_id)) n.data->pressed_style->apply_to(n.data->style);
    if (n.data->focus_visible_style && state.is_focus_visible(n.focus_key)) {
      n.data->focus_visible_style->apply_to(n.data->style);
    }
  }
  const GlobalId child_scope = node(index).global_id != 0 ? node(index).global_id : scope;
  for (Element& child : element.children()) {
    const int c = add(std::move(child), index, child_scope, state);
    node(index).children.push_back(c);
  }
  if (node(index).data->uniform_rows) add_rows(index, child_scope, state);
  node(index).subtree_end = size();
  return index;
}

// Builds the rows the list's offset shows after an in-flow spacer as tall as every row, which
// gives the list its scroll range; the rows are absolute, each at its own place in that range.
void ElementTree::add_rows(int list, GlobalId scope, const InteractionState& state) {
  // The data lives behind a pointer: adding nodes moves the nodes, not it.
  const ElementData& data = *node(list).data;
  const UniformRows& rows = *data.uniform_rows;
  const GlobalId id = node(list).global_id;
  const auto found = id == 0 ? state.lists.end() : state.lists.find(id);
  const ListMemory memory = found == state.lists.end() ? ListMemory{} : found->second;
  const RowPlan plan = plan_rows(rows.count, rows.row_height, node(list).scroll_offset,
                                 memory.viewport.value_or(first_viewport(data.style)), memory.focused_row);

  const float height = static_cast<float>(static_cast<double>(rows.row_height) * static_cast<double>(rows.count));
  const int spacer = add(div().h(height).shrink(0), list, scope, state);
  node(list).children.push_back(spacer);

  const Edges& pad = data.style.padding;
  for (const std::size_t i : plan.indices) {
    Element row = rows.render_row(i);
    if (!row.data().id) row = std::move(row).id(ElementId("row", i));
    const double top = static_cast<double>(pad.top) + static_cast<double>(rows.row_height) * static_cast<double>(i);
    row = std::move(row).absolute().top(px(static_cast<float>(top))).left(px(pad.left)).right(px(pad.right));
    row = std::move(row).h(rows.row_height);
    const int c = add(std::move(row), list, scope, state);
    node(list).children.push_back(c);
  }
  node(list).rows = BuiltRows{plan.first, plan.end, plan.indices};
}

std::optional<std::size_t> ElementTree::row_holding(int list, int n) const {
  const Node& l = node(list);
  if (!l.rows || n <= list || n >= l.subtree_end) return std::nullopt;
  while (node(n).parent != list) n = node(n).parent;
  // The rows are the list's last children, after its own and the spacer.
  const std::size_t rows_from = l.children.size() - l.rows->indices.size();
  const auto k = static_cast<std::size_t>(std::ranges::find(l.children, n) - l.children.begin());
  if (k < rows_from || k >= l.children.size()) return std::nullopt;
  return l.rows->indices[k - rows_from];
}

int ElementTree::find(const std::string& id_text) const {
  for (int i = 0; i < size(); ++i) {
    if (node(i).data->id && node(i).data->id->text() == id_text) return i;
  }
  return -1;
}

}  // namespace nesk::ui
