#pragma once

#include <functional>
#include <optional>
#include <string>

namespace nesk::ui {

// What an element is to assistive technology.
// Radio: an item chosen among its siblings (only one of them at a time).
enum class Role { None, Button, Switch, Slider, Group, Text, Edit, Image, Tooltip, Toolbar, List, ListItem, Radio };

struct SliderRange {
  float value = 0;
  float min = 0;
  float max = 100;
  float step = 1;
};

// What assistive technology is told about an element (ui/access reads it from the last frame);
// nothing here changes layout, painting or input.
struct Accessibility {
  Role role = Role::None;
  std::string name;
  std::string automation_id;
  std::optional<bool> selected;
  std::optional<bool> toggled;
  std::optional<SliderRange> range;
  std::optional<std::string> value;  // the text a field holds, read only to assistive technology
  std::function<void(float)> set_value;  // a slider's set-value request
};

}  // namespace nesk::ui
