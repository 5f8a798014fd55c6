#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "ui/access/access_tree.h"

namespace nesk::ui::testing {

inline const char* kind_name(ControlKind kind) {
  switch (kind) {
    case ControlKind::Window: return "Window";
    case ControlKind::Button: return "Button";
    case ControlKind::CheckBox: return "CheckBox";
    case ControlKind::Slider: return "Slider";
    case ControlKind::Group: return "Group";
    case ControlKind::Text: return "Text";
    case ControlKind::Edit: return "Edit";
    case ControlKind::Image: return "Image";
    case ControlKind::ToolTip: return "ToolTip";
    case ControlKind::ToolBar: return "ToolBar";
    case ControlKind::List: return "List";
    case ControlKind::ListItem: return "ListItem";
    case ControlKind::RadioButton: return "RadioButton";
  }
  return "?";
}

// A fragment as a screen reader would sum it up: kind, name, automation id and state
// ("on"/"off", "chosen", a range "40 of 0..100", a value "= text", "focused", "offscreen").
inline std::string access_line(const AccessTree& t, int f) {
  const Accessibility& a = t.accessibility(f);
  std::string line = std::string(kind_name(t.kind(f))) + " \"" + t.name(f) + "\" #" + t.automation_id(f);
  if (t.has(f, Pattern::Toggle)) line += a.toggled.value_or(false) ? " on" : " off";
  if (t.has(f, Pattern::SelectionItem) && a.selected.value_or(false)) line += " chosen";
  if (a.range) {
    line += " " + std::to_string(std::lround(a.range->value)) + " of " + std::to_string(std::lround(a.range->min)) + ".." +
            std::to_string(std::lround(a.range->max));
  }
  if (t.kind(f) == ControlKind::Edit) line += " = \"" + t.value(f).value_or("") + "\"";
  if (!t.enabled(f)) line += " disabled";
  if (t.focused(f)) line += " focused";
  if (t.offscreen(f)) line += " offscreen";
  return line;
}

// The fragments below `from` in navigation order (depth first, through first child and next
// sibling), the controls only unless `all`: texts, images and groups left out.
inline std::vector<std::string> access_lines(const AccessTree& t, int from = 0, bool all = false) {
  std::vector<std::string> lines;
  const auto walk = [&](const auto& self, int f) -> void {
    for (int c = t.first_child(f); c >= 0; c = t.next_sibling(c)) {
      const ControlKind k = t.kind(c);
      if (all || (k != ControlKind::Text && k != ControlKind::Image && k != ControlKind::Group)) {
        lines.push_back(access_line(t, c));
      }
      self(self, c);
    }
  };
  walk(walk, from);
  return lines;
}

}  // namespace nesk::ui::testing
