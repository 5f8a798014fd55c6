#pragma once

#include "ui/base/appearance.h"
#include "ui/base/color.h"

namespace nesk::ui {

// The text input's colours in one appearance.
struct TextInputColours {
  Hsla background;
  Hsla border;
  Hsla border_focused;
  Hsla text;
  Hsla placeholder;
  Hsla selection;
  Hsla caret;
};

TextInputColours text_input_colours(Appearance appearance);

}  // namespace nesk::ui
