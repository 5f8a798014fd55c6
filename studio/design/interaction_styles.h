#pragma once

#include <string>

#include "ui/element/element.h"

namespace nesk::studio::design {

// One more interaction style or accessibility property on an element. Each style setter builds
// a fresh refinement with only the fields named and puts it in that state's slot, replacing any
// refinement there: later setters of the same state win.

// The border colour while the element shows keyboard focus.
ui::Element focus_border(ui::Element element, ui::Hsla colour);
// While it shows keyboard focus: a 1 px border of the colour on all sides, fully rounded.
ui::Element focus_ring(ui::Element element, ui::Hsla colour);
// While it shows keyboard focus: a 2 px border of the colour on all sides.
ui::Element focus_thick_border(ui::Element element, ui::Hsla colour);
// The solid background while the pointer is over the element.
ui::Element hover_background(ui::Element element, ui::Hsla colour);
// The solid background while a button held down on the element stays down.
ui::Element pressed_background(ui::Element element, ui::Hsla colour);
// What assistive technology reads for the element, replacing an earlier name.
ui::Element with_label(ui::Element element, std::string label);
// The element's identifier for automation clients, replacing an earlier one.
ui::Element with_automation_id(ui::Element element, std::string id);
// One more key-down listener, run in the bubble phase only; earlier ones stay.
ui::Element with_key_listener(ui::Element element,
                              std::function<void(const ui::KeyDownEvent&, ui::EventContext&)> listener);

}  // namespace nesk::studio::design
