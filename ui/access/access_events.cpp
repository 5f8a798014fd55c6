/*
 * Builds a snapshot of what assistive technology sees in one frame's AccessTree, then compares two
 * snapshots to produce the events between them. access_state walks the fragments in tree order and
 * records each one's parent key, name, toggle, range value, selection and non-tooltip child keys.
 * access_events then reports focus first, then property changes on fragments present in both
 * frames, then structure changes, each told once at the outermost fragment that changed. Both
 * snapshots must come from access_state so that keys line up across frames.
 */
#include "ui/access/access_events.h"

#include <algorithm>
#include <type_traits>

namespace nesk::ui {
namespace {

// An event is added only when both frames hold the value and it differs, so a value that appears
// or disappears is not reported. Floats are widened because AccessValue holds double.
template <class T>
void compare(std::vector<AccessEvent>& events, AccessKey key, AccessProperty property, const std::optional<T>& was,
             const std::optional<T>& is) {
  if (!was || !is || *was == *is) return;
  if constexpr (std::is_same_v<T, float>) {
    events.push_back(AccessEvent::changed(key, property, static_cast<double>(*was), static_cast<double>(*is)));
  } else {
    events.push_back(AccessEvent::changed(key, property, *was, *is));
  }
}

}  // namespace

AccessState access_state(const AccessTree& tree) {
  AccessState state;
  // Fragment 0 is always the root, so the tree must hold at least one fragment.
  state.root = tree.fragment(0).key;
  if (tree.focus() >= 0) state.focus = tree.fragment(tree.focus()).key;
  for (int f = 0; f < tree.size(); ++f) {
    const Accessibility& a = tree.accessibility(f);
    AccessState::Item item;
    // The root's parent is stored as 0, but inside_another stops at the root and never follows it.
    item.parent = f == 0 ? 0 : tree.fragment(tree.parent(f)).key;
    item.name = tree.name(f);
    // Only switches carry a toggle state, and a switch without one counts as off, so a switch that
    // gains toggled=false emits nothing.
    item.toggled = a.role == Role::Switch ? std::optional<bool>(a.toggled.value_or(false)) : std::nullopt;
    if (a.range) item.range_value = a.range->value;
    if (tree.has(f, Pattern::SelectionItem)) item.selected = a.selected.value_or(false);
    for (int c : tree.fragment(f).children) {
      if (tree.kind(c) != ControlKind::ToolTip) item.children.push_back(tree.fragment(c).key);
    }
    state.items.emplace(tree.fragment(f).key, std::move(item));
    state.order.push_back(tree.fragment(f).key);
  }
  return state;
}

std::vector<AccessEvent> access_events(const AccessState& before, const AccessState& after) {
  std::vector<AccessEvent> events;
  // A move to no focus emits nothing.
  if (after.focus && after.focus != before.focus) events.push_back(AccessEvent::focus(*after.focus));
  std::vector<AccessKey> restructured;
  for (AccessKey key : after.order) {
    const AccessState::Item& item = after.items.at(key);
    const auto was = before.items.find(key);
    // A fragment new in this frame gets no property events; its arrival shows as a change in its
    // parent's children.
    if (was == before.items.end()) continue;
    compare(events, key, AccessProperty::Name, std::optional(was->second.name), std::optional(item.name));
    compare(events, key, AccessProperty::ToggleState, was->second.toggled, item.toggled);
    compare(events, key, AccessProperty::RangeValue, was->second.range_value, item.range_value);
    compare(events, key, AccessProperty::IsSelected, was->second.selected, item.selected);
    if (was->second.children != item.children) restructured.push_back(key);
  }
  // Walks parent keys from the fragment up to the root and is true when any ancestor also
  // restructured. For example, if page P and its section S both changed children, only P is told.
  // Every key in after.order needs its parent chain in after.items.
  const auto inside_another = [&](AccessKey key) {
    for (AccessKey up = key; up != after.root;) {
      up = after.items.at(up).parent;
      if (std::ranges::find(restructured, up) != restructured.end()) return true;
    }
    return false;
  };
  for (AccessKey key : restructured) {
    if (!inside_another(key)) events.push_back(AccessEvent::structure(key));
  }
  return events;
}

}  // namespace nesk::ui
