#pragma once

#include "ui/paint/display_list.h"
#include "ui/image/glass.h"

namespace nesk::ui {

// Adds frosted glass over `box`, its corner radius no more than half the short side. Nothing
// without a backdrop: glass over nothing has nothing to blur. For a canvas's paint step or an
// element's on_paint.
void paint_glass(const Rect& box, float corner_radius, const GlassParams& params, GlassBackdrop backdrop,
                 DisplayList& list);

}  // namespace nesk::ui
