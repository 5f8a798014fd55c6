#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "ui/element/element.h"
#include "ui/input/interaction_state.h"

namespace nesk::ui {

// One element of a frame, flattened. Nodes are stored in tree order (pre-order), which is also
// paint order, so a subtree is the index range [index, subtree_end).
struct Node {
  // Taken over from the element, not copied; its style has the state refinements applied.
  std::unique_ptr<ElementData> data;
  ResolvedText text;  // the inherited text style, decided
  int parent = -1;
  std::vector<int> children;
  int subtree_end = 0;
  GlobalId global_id = 0;
  std::optional<FocusKey> focus_key;
  Rect bounds;  // border box in window coordinates, set by layout
  // A scrolling element's offset (from the interaction state, then clamped by layout) and the
  // furthest it can scroll.
  float scroll_offset = 0;
  float scroll_max = 0;
  // On a long list: the rows this frame built.
  std::optional<BuiltRows> rows;

  bool is_text() const { return data->text.has_value(); }
};

// The element tree of one frame, with every node's style resolved against the interaction
// state the previous frames left.
class ElementTree {
 public:
  ElementTree(Element root, const InteractionState& state, const ResolvedText& window_text);

  // Adds `element` as the root's last child once the tree is built: for an overlay that depends
  // on what the tree holds. Returns its index.
  int append_to_root(Element element, const InteractionState& state);

  std::vector<Node>& nodes() { return nodes_; }
  const std::vector<Node>& nodes() const { return nodes_; }
  Node& node(int i) { return nodes_[static_cast<std::size_t>(i)]; }
  const Node& node(int i) const { return nodes_[static_cast<std::size_t>(i)]; }
  int size() const { return static_cast<int>(nodes_.size()); }

  bool contains(int ancestor, int descendant) const {
    return ancestor <= descendant && descendant < node(ancestor).subtree_end;
  }
  // The first node whose id text is `id_text`, or -1; for tests and hooks.
  int find(const std::string& id_text) const;
  // On a long list: the index of its row that holds node `n`, if one does.
  std::optional<std::size_t> row_holding(int list, int n) const;

 private:
  int add(Element element, int parent, GlobalId scope, const InteractionState& state);
  void add_rows(int list, GlobalId scope, const InteractionState& state);
  void inherit_text(int from);

  std::vector<Node> nodes_;
};

}  // namespace nesk::ui
