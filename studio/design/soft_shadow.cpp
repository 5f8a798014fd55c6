/*
 * Builds the two-layer shadow list as a new vector on every call, with both layers sharing one 10
 * % black shade.
 */
#include "studio/design/soft_shadow.h"

namespace nesk::studio::design {

std::vector<ui::BoxShadow> soft_shadow() {
  const ui::Hsla shade = ui::rgb(0x000000).opacity(0.1f);
  return {ui::BoxShadow{shade, {0, 1}, 3, 0}, ui::BoxShadow{shade, {0, 1}, 2, -1}};
}

}  // namespace nesk::studio::design
