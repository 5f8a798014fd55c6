#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "ui/access/access_tree.h"

namespace nesk::ui {

// What assistive technology is told of between two frames, kept from the earlier one.
struct AccessState {
  struct Item {
    AccessKey parent = 0;
    std::string name;
    std::optional<bool> toggled;
    std::optional<float> range_value;
    std::optional<bool> selected;
    std::vector<AccessKey> children;  // tooltips left out: they come and go with the pointer
  };
  std::unordered_map<AccessKey, Item> items;
  std::vector<AccessKey> order;  // tree order
  AccessKey root = 0;
  std::optional<AccessKey> focus;
};

AccessState access_state(const AccessTree& tree);

enum class AccessProperty { Name, ToggleState, RangeValue, IsSelected };
using AccessValue = std::variant<std::string, bool, double>;

struct AccessEvent {
  enum class Kind { FocusChanged, PropertyChanged, StructureChanged };
  Kind kind = Kind::FocusChanged;
  AccessKey key = 0;
  // Property changes only.
  AccessProperty property = AccessProperty::Name;
  AccessValue old_value;
  AccessValue new_value;

  static AccessEvent focus(AccessKey key) { return {Kind::FocusChanged, key, AccessProperty::Name, {}, {}}; }
  static AccessEvent structure(AccessKey key) { return {Kind::StructureChanged, key, AccessProperty::Name, {}, {}}; }
  static AccessEvent changed(AccessKey key, AccessProperty property, AccessValue was, AccessValue is) {
    return {Kind::PropertyChanged, key, property, std::move(was), std::move(is)};
  }
  bool operator==(const AccessEvent&) const = default;
};

// The events that lead from one frame's state to the next: the focus moving to another
// fragment; a name, toggle state, range value or selection changed on a fragment both frames
// hold; and the children of a fragment changed (a page or a stage replaced), told once at the
// outermost fragment whose children changed.
std::vector<AccessEvent> access_events(const AccessState& before, const AccessState& after);

}  // namespace nesk::ui
