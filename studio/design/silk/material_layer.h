#pragma once

#include "studio/design/capsule.h"
#include "ui/element/element.h"

namespace nesk::studio::design {

// A layer filling its parent (placed absolutely, so the parent's later children paint over it)
// with the built-in material stretched to the layer's device pixels and drawn 1:1, its corners
// rounded by `radius`. The same pixels, placed where they are drawn, become `backdrop`, so that
// the capsules over the layer blur exactly what shows around them.
ui::Element material_layer(const BackdropCell& backdrop, float scale, float radius);

}  // namespace nesk::studio::design
