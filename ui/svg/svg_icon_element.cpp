/*
 * Wraps a shared icon in a square div of the given size, with shrink 0, the Image role and the
 * label.
 */
#include "ui/svg/svg_icon_element.h"

namespace nesk::ui {

Element icon_element(std::shared_ptr<const SvgIcon> icon, float size, std::string label) {
  return div().size(size).shrink(0).icon(std::move(icon)).role(Role::Image).label(std::move(label));
}

}  // namespace nesk::ui
