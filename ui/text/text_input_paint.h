#pragma once

#include "ui/paint/display_list.h"
#include "ui/text/text_input.h"
#include "ui/text/text_input_colours.h"

namespace nesk::ui {

// Draws the field's contents inside its laid-out box: the selection, the text (or the
// placeholder while empty) scrolled sideways, and the caret while it shows. The box itself,
// background and border, is the element's.
void paint_text_input(const TextInput& input, const Rect& bounds, const TextInputColours& colours, DisplayList& list);

}  // namespace nesk::ui
