#pragma once

#include <functional>
#include <optional>
#include <string>

namespace nesk::ui {

// What an element is to assistive technology.
enum class Role { None, Button, Switch, Slider, Group, Text, Edit, Image, Tooltip, Toolbar, List, ListItem };

struct SliderRange {
  float value = 0;
  float min = 0;
  float max = 100;
  float step = 1;
};

// What assistive technology is told about an element. Kept in the tree for a later UI
// Automation bridge; nothing here changes layout, painting or input.
struct Accessibility {
  Role role = Role::None;
  std::string name;
  std::string automation_id;
  std::optional<bool> selected;
  std::optional<bool> toggled;
  std::optional<SliderRange> range;
  std::function<void(float)> set_value;  // a slider's set-value request
};

}  // namespace nesk::ui
