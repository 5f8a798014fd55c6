/*
 * Each wrapper moves the element into one builder call and returns the result, so these chain as
 * free functions around ui::Element.
 */
#include "studio/design/interaction_styles.h"

namespace nesk::studio::design {

// Only the colour changes, so the border's width comes from the element's base style; with no base
// border nothing shows.
ui::Element focus_border(ui::Element element, ui::Hsla colour) {
  return std::move(element).focus_visible(ui::StyleRefinement().border_colour(colour));
}

ui::Element focus_ring(ui::Element element, ui::Hsla colour) {
  // A radius of 9999 exceeds half the height of any control here, so the ring follows a pill or
  // circle outline.
  return std::move(element).focus_visible(ui::StyleRefinement().border(1).border_colour(colour).rounded(9999));
}

ui::Element focus_thick_border(ui::Element element, ui::Hsla colour) {
  return std::move(element).focus_visible(ui::StyleRefinement().border(2).border_colour(colour));
}

ui::Element hover_background(ui::Element element, ui::Hsla colour) {
  return std::move(element).hover(ui::StyleRefinement().bg(colour));
}

ui::Element pressed_background(ui::Element element, ui::Hsla colour) {
  return std::move(element).pressed(ui::StyleRefinement().bg(colour));
}

ui::Element with_label(ui::Element element, std::string label) { return std::move(element).label(std::move(label)); }

ui::Element with_automation_id(ui::Element element, std::string id) {
  return std::move(element).automation_id(std::move(id));
}

ui::Element with_key_listener(ui::Element element,
                              std::function<void(const ui::KeyDownEvent&, ui::EventContext&)> listener) {
  // Bubble phase means inner elements' listeners run before this one.
  return std::move(element).on_key_down(ui::Phase::Bubble, std::move(listener));
}

}  // namespace nesk::studio::design
