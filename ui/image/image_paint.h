#pragma once

#include <cstdint>
#include <memory>

#include "core/document/geometry.h"
#include "ui/paint/display_list.h"
#include "ui/image/image_fit.h"

namespace nesk::ui {

// Adds the image fitted into `box` as `fit` says, its corners rounded by `radii` (no more than
// half its short side), sampled as `sampling` says. For a canvas's paint step or an element's
// on_paint.
void paint_image(std::uint64_t id, std::shared_ptr<const core::Bitmap> pixels, const Rect& box, ImageFit fit,
                 const Corners& radii, DisplayList& list, ImageSampling sampling = ImageSampling::Smooth);

}  // namespace nesk::ui
