/*
 * Copies each refinement field that is set over the matching style field; unset fields and all
 * other style properties stay as they were.
 */
#include "ui/element/style_refinement.h"

namespace nesk::ui {

void StyleRefinement::apply_to(Style& style) const {
  if (background) style.background = *background;
  if (border_color) style.border_color = *border_color;
  if (border_widths) style.border_widths = *border_widths;
  if (radii) style.radii = *radii;
  if (text_color) style.text.color = *text_color;
}

}  // namespace nesk::ui
