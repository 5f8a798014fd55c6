#include "ui/element/element_tree.h"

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
  for (int i = 1; i < size(); ++i) {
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
  node(index).subtree_end = size();
  return index;
}

int ElementTree::find(const std::string& id_text) const {
  for (int i = 0; i < size(); ++i) {
    if (node(i).data->id && node(i).data->id->text() == id_text) return i;
  }
  return -1;
}

}  // namespace nesk::ui
