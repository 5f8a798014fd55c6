/*
 * Fits an image into a box and records it as one display-list command, each corner radius capped
 * to half the short side of where the image lands.
 */
#include "ui/image/image_paint.h"

#include <algorithm>

namespace nesk::ui {

void paint_image(std::uint64_t id, std::shared_ptr<const core::Bitmap> pixels, const Rect& box, ImageFit fit,
                 const Corners& radii, DisplayList& list, ImageSampling sampling) {
  if (!pixels || pixels->width == 0 || pixels->height == 0 || box.empty()) return;
  const Size size{static_cast<float>(pixels->width), static_cast<float>(pixels->height)};
  const ImagePlacement placed = fit_image(size, box, fit);
  if (placed.destination.empty()) return;
  // The cap uses the fitted destination rather than the box, so a Contain image narrower than its
  // box rounds by its own size.
  const float most = std::min(placed.destination.width, placed.destination.height) / 2;
  const auto cap = [most](float r) { return std::clamp(r, 0.0f, most); };
  list.push_back(ImageCommand{id, std::move(pixels), placed.destination, placed.source,
                              Corners{cap(radii.top_left), cap(radii.top_right), cap(radii.bottom_right),
                                      cap(radii.bottom_left)},
                              sampling});
}

}  // namespace nesk::ui
