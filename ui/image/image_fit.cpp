/*
 * Computes where an image lands in a box for each fit, and a logical rectangle that lines image
 * pixels up with device pixels.
 */
#include "ui/image/image_fit.h"

#include <algorithm>
#include <cmath>

namespace nesk::ui {

ImagePlacement fit_image(Size image, const Rect& box, ImageFit fit) {
  const Rect whole{0, 0, image.width, image.height};
  // Stretch, a zero-sized image or an empty box draw the whole image over the whole box.
  if (!(image.width > 0 && image.height > 0) || box.empty() || fit == ImageFit::Stretch) return {whole, box};
  const float sx = box.width / image.width;
  const float sy = box.height / image.height;
  if (fit == ImageFit::Contain) {
    const float s = std::min(sx, sy);
    const Size shown{image.width * s, image.height * s};
    return {whole, {box.x + (box.width - shown.width) / 2, box.y + (box.height - shown.height) / 2, shown.width,
                    shown.height}};
  }
  // Cover example: a 200x100 image in a 100x100 box gives s = max(0.5, 1) = 1, so the image's
  // middle 100x100, starting at x = 50, fills the box.
  const float s = std::max(sx, sy);
  const Size used{box.width / s, box.height / s};
  return {{(image.width - used.width) / 2, (image.height - used.height) / 2, used.width, used.height}, box};
}

Rect pixel_exact_rect(Point origin, Size image_pixels, float scale) {
  if (!(scale > 0)) return {origin.x, origin.y, image_pixels.width, image_pixels.height};
  return {std::round(origin.x * scale) / scale, std::round(origin.y * scale) / scale, image_pixels.width / scale,
          image_pixels.height / scale};
}

}  // namespace nesk::ui
