#pragma once

#include <memory>
#include <string>

#include "ui/element/element.h"
#include "ui/svg/svg_icon.h"

namespace nesk::ui {

// An icon as an element: `size` logical pixels square, drawn in the current text colour (set
// it, or a hover style's, on the element or an ancestor), named by `label` for assistive
// technology, as buttons made of icons need.
Element icon_element(std::shared_ptr<const SvgIcon> icon, float size, std::string label);

}  // namespace nesk::ui
