#pragma once

#include "core/document/font.h"

namespace nesk::core {

// The "Manrope" font linked into the program as the resource "NESK_FONT" (see assets/), parsed on
// first use; null when the program lacks the resource or its bytes do not parse.
const Font* embedded_font();

}  // namespace nesk::core
