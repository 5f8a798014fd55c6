/*
 * Builds the fragments of one frame in a single pass over its element tree in index order: the
 * root and each node with a role or name, each linked to the nearest fragment above it. Alongside
 * them it keeps per-fragment clip rectangles and a map from key to fragment index. The navigation,
 * property and hit-test methods only read this data and the frame's nodes. Indices handed out are
 * fragment indices; node() maps one back to the frame's tree.
 */
#include "ui/access/access_tree.h"

#include "ui/input/focus_order.h"

namespace nesk::ui {
namespace {

// A node with neither a role nor a non-empty name is folded into the nearest fragment above it.
bool is_fragment(const Node& node) {
  const Accessibility& a = node.data->accessibility;
  return a.role != Role::None || !a.name.empty();
}

}  // namespace

AccessTree::AccessTree(const Frame& frame, const InteractionState& state, Size viewport)
    : frame_(&frame), focused_(state.focused) {
  const ElementTree& tree = frame.tree;
  const Rect window{0, 0, viewport.width, viewport.height};
  // Per node: its key, the fragment it is or lies in, and the clip its children see.
  std::vector<AccessKey> keys(static_cast<std::size_t>(tree.size()));
  std::vector<int> fragment_of(static_cast<std::size_t>(tree.size()), 0);
  std::vector<Rect> child_clips(static_cast<std::size_t>(tree.size()), window);
  for (int n = 0; n < tree.size(); ++n) {
    const Node& node = tree.node(n);
    const auto at = static_cast<std::size_t>(n);
    Rect clip = window;
    AccessKey key = 0;
    int outer = -1;
    if (node.parent >= 0) {
      const Node& parent = tree.node(node.parent);
      const auto up = static_cast<std::size_t>(node.parent);
      // Overlay nodes escape their ancestors' clips and start from the whole window.
      if (!node.data->overlay) clip = child_clips[up];
      std::uint64_t index = 0;
      while (parent.children[index] != n) ++index;
      key = node.global_id != 0 ? node.global_id : global_id(keys[up], ElementId("", index));
      outer = fragment_of[up];
    } else {
      key = node.global_id != 0 ? node.global_id : global_id(0, ElementId("", 0));
    }
    keys[at] = key;
    // A node that hides overflow narrows what its descendants see to its own bounds, while its own
    // clip stays the one it inherited.
    child_clips[at] = node.data->style.overflow_hidden ? intersect(clip, node.bounds) : clip;
    // A non-fragment node records its enclosing fragment so that its descendants attach there. The
    // root is always a fragment.
    if (n != 0 && !is_fragment(node)) {
      fragment_of[at] = outer;
      continue;
    }
    // A key seen twice in one frame (two elements with the same id) is told apart by its turn.
    for (std::uint64_t turn = 1; by_key_.contains(key); ++turn) key = global_id(keys[at], ElementId("#", turn));
    const int f = size();
    by_key_.emplace(key, f);
    fragments_.push_back(Fragment{n, outer, {}, key});
    clips_.push_back(clip);
    // Fragments are appended in node order, so each children list is in paint order, which at()
    // and the sibling lookups rely on.
    if (outer >= 0) fragments_[static_cast<std::size_t>(outer)].children.push_back(f);
    fragment_of[at] = f;
  }
  const int focused_node = find_focused(tree, state.focused);
  // When the focused node is not a fragment itself, the enclosing fragment holds the focus.
  if (focused_node >= 0) focus_ = fragment_of[static_cast<std::size_t>(focused_node)];
}

int AccessTree::find(AccessKey key) const {
  const auto it = by_key_.find(key);
  return it == by_key_.end() ? -1 : it->second;
}

int AccessTree::first_child(int f) const {
  const std::vector<int>& c = fragment(f).children;
  return c.empty() ? -1 : c.front();
}

int AccessTree::last_child(int f) const {
  const std::vector<int>& c = fragment(f).children;
  return c.empty() ? -1 : c.back();
}

// The loop stops one short of the end, so the last child gets -1. The root has no parent and also
// gets -1.
int AccessTree::next_sibling(int f) const {
  const int up = parent(f);
  if (up < 0) return -1;
  const std::vector<int>& c = fragment(up).children;
  for (std::size_t i = 0; i + 1 < c.size(); ++i) {
    if (c[i] == f) return c[i + 1];
  }
  return -1;
}

int AccessTree::previous_sibling(int f) const {
  const int up = parent(f);
  if (up < 0) return -1;
  const std::vector<int>& c = fragment(up).children;
  for (std::size_t i = 1; i < c.size(); ++i) {
    if (c[i] == f) return c[i - 1];
  }
  return -1;
}

ControlKind AccessTree::kind(int f) const {
  // The root is a Window whatever its role; Group, None and unlisted roles become Group.
  if (f == 0) return ControlKind::Window;
  switch (accessibility(f).role) {
    case Role::Button: return ControlKind::Button;
    case Role::Switch: return ControlKind::CheckBox;
    case Role::Slider: return ControlKind::Slider;
    case Role::Text: return ControlKind::Text;
    case Role::Edit: return ControlKind::Edit;
    case Role::Image: return ControlKind::Image;
    case Role::Tooltip: return ControlKind::ToolTip;
    case Role::Toolbar: return ControlKind::ToolBar;
    case Role::List: return ControlKind::List;
    case Role::ListItem: return ControlKind::ListItem;
    case Role::Radio: return ControlKind::RadioButton;
    case Role::Group:
    case Role::None: break;
  }
  return ControlKind::Group;
}

std::string AccessTree::name(int f) const {
  const Node& n = node(f);
  // The label wins over the content, and a text leaf's content is its name.
  if (!n.data->accessibility.name.empty()) return n.data->accessibility.name;
  return n.data->text.value_or(std::string());
}

std::string AccessTree::automation_id(int f) const {
  const Node& n = node(f);
  if (!n.data->accessibility.automation_id.empty()) return n.data->accessibility.automation_id;
  return n.data->id ? n.data->id->text() : std::string();
}

bool AccessTree::focused(int f) const {
  const Node& n = node(f);
  return n.focus_key && focused_ == n.focus_key;
}

bool AccessTree::enabled(int f) const {
  const ElementData& data = *node(f).data;
  // Roles that act through a handler are enabled only while that handler is set; every other role
  // is always enabled.
  switch (data.accessibility.role) {
    case Role::Button:
    case Role::ListItem:
    case Role::Switch:
    case Role::Radio: return static_cast<bool>(data.on_click);
    case Role::Slider: return static_cast<bool>(data.accessibility.set_value);
    default: return true;
  }
}

// Uses the clip left by the fragment's ancestors, so a list item scrolled out of its list counts
// as offscreen even inside the window.
bool AccessTree::offscreen(int f) const { return intersect(bounds(f), clips_[static_cast<std::size_t>(f)]).empty(); }

bool AccessTree::has(int f, Pattern pattern) const {
  const Accessibility& a = accessibility(f);
  switch (pattern) {
    // Needs both a clickable role and a click handler, so a disabled button offers no Invoke.
    case Pattern::Invoke: return (a.role == Role::Button || a.role == Role::ListItem) && node(f).data->on_click;
    case Pattern::Toggle: return a.role == Role::Switch;
    case Pattern::RangeValue: return a.range.has_value();
    case Pattern::SelectionItem: return a.role == Role::Radio || a.selected.has_value();
    case Pattern::Value: return value(f).has_value();
  }
  return false;
}

std::optional<std::string> AccessTree::value(int f) const {
  const Node& n = node(f);
  const Accessibility& a = n.data->accessibility;
  if (a.value) return a.value;
  // A field with no value still offers Value, as empty text, while a text leaf with empty text
  // offers nothing.
  if (a.role == Role::Edit) return std::string();
  if (a.role == Role::Text && n.data->text && !n.data->text->empty()) return n.data->text;
  return std::nullopt;
}

// Starts at the root and descends, at each level taking the last-painted child whose visible part
// holds the point, until no child does. If children A and B both hold the point, B is chosen and
// only B's children are searched.
int AccessTree::at(Point point) const {
  const auto shows = [&](int f) { return intersect(bounds(f), clips_[static_cast<std::size_t>(f)]).contains(point); };
  if (!clips_.front().contains(point)) return -1;
  int found = 0;
  for (bool deeper = true; deeper;) {
    deeper = false;
    const std::vector<int>& c = fragment(found).children;
    // Later children are painted above earlier ones.
    for (auto it = c.rbegin(); it != c.rend(); ++it) {
      if (shows(*it)) {
        found = *it;
        deeper = true;
        break;
      }
    }
  }
  return found;
}

}  // namespace nesk::ui
