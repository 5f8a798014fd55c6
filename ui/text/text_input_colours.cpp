/*
 * Returns the field's fixed colours: one set for the light appearance and another for any other
 * appearance value.
 */
#include "ui/text/text_input_colours.h"

namespace nesk::ui {

TextInputColours text_input_colours(Appearance appearance) {
  if (appearance == Appearance::Light) {
    return {rgb(0xFFFFFF), rgb(0xC9CDD4), rgb(0x3B82F6), rgb(0x1A1C20),
            rgb(0x8A9099), rgba(0x3B82F666), rgb(0x1A1C20)};
  }
  return {rgb(0x25272C), rgb(0x3D4148), rgb(0x60A5FA), rgb(0xF1F3F5),
          rgb(0x8A9099), rgba(0x60A5FA66), rgb(0xF1F3F5)};
}

}  // namespace nesk::ui
