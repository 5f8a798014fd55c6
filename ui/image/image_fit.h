#pragma once

#include "ui/base/geometry.h"

namespace nesk::ui {

enum class ImageFit { Contain, Cover, Stretch };

// Which part of an image is drawn where. `source` is in image pixels, `destination` in the
// units of the box it was fitted to.
struct ImagePlacement {
  Rect source;
  Rect destination;

  bool operator==(const ImagePlacement&) const = default;
};

// Contain shows the whole image centred in the box, keeping its shape; Cover fills the box,
// cutting the image's overflow evenly from both sides; Stretch fills the box with all of it.
ImagePlacement fit_image(Size image, const Rect& box, ImageFit fit);

// The logical rectangle that covers the image one device pixel per image pixel at this scale,
// its top left moved to the nearest device pixel, so drawing it needs no resampling.
Rect pixel_exact_rect(Point origin, Size image_pixels, float scale);

}  // namespace nesk::ui
