#pragma once

#include "core/document/geometry.h"

namespace nesk::ui {

// The part `area` of a picture of what lies under the glass (device pixels, the picture's top
// left at 0, 0), exactly the area's size: a GlassCache backdrop source made from one picture.
// Where the area leaves the picture the nearest edge pixel repeats, as the blur does at its
// edges; an empty picture gives transparent pixels.
core::Bitmap cut_backdrop(const core::Bitmap& picture, const core::IntRect& area);

}  // namespace nesk::ui
