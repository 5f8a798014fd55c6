#pragma once

#include <string>

#include "studio/design/palette.h"
#include "ui/element/element.h"

namespace nesk::studio::design {

// The bubble an icon-only button shows its label in: the window hangs it 12 px below the button,
// centred, kept 6 px inside the window. It depends only on the label and the palette.
ui::Element render_button_tip(const std::string& label, const Palette& palette);

}  // namespace nesk::studio::design
