#include "ui/image/image_file_paint.h"

#include <cmath>
#include <memory>
#include <utility>

#include "ui/image/image_fit.h"
#include "ui/image/image_paint.h"

namespace nesk::ui {

ImageFilePainter::ImageFilePainter(ImageFileCache& cache, std::function<void()> redraw)
    : cache_(cache), decoded_(cache.on_decoded(std::move(redraw))) {}

void ImageFilePainter::paint(const std::filesystem::path& path, const Rect& box, const Corners& radii, float scale,
                             DisplayList& list) {
  if (box.empty() || !(scale > 0)) return;
  const auto width = static_cast<std::uint32_t>(std::lround(box.width * scale));
  const auto height = static_cast<std::uint32_t>(std::lround(box.height * scale));
  // A zero size would ask for the file's own size: a box that small shows nothing anyway.
  if (width == 0 || height == 0) return;
  const std::shared_ptr<const PixelImage> image = cache_.get(path, {width, height});
  if (!image) return;
  // The box snapped to whole device pixels, so the renderer draws the pixels as they are.
  const Rect exact = pixel_exact_rect({box.x, box.y}, {static_cast<float>(width), static_cast<float>(height)}, scale);
  paint_image(image->id, std::shared_ptr<const core::Bitmap>(image, &image->pixels), exact, ImageFit::Stretch, radii,
              list);
}

}  // namespace nesk::ui
