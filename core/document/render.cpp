#include "core/document/render.h"

#include <algorithm>
#include <cmath>

#include "core/document/annotation_geometry.h"
#include "core/document/blur.h"
#include "core/document/numeric.h"
#include "core/document/pixelate.h"
#include "core/document/shape_painting.h"
#include "core/document/text.h"

namespace nesk::core {
namespace {

bool reads_neighbours(const Annotation& a) { return a.kind == Tool::Blur || a.kind == Tool::Pixelate; }

// The area whose pixels can influence R: every blur or pixelate that meets it pulls in what it
// may read of the ones below it, transitively downward, never more than its own margin.
IntRect working_area(const Document& document, IntRect r, IntRect image) {
  IntRect w = r;
  for (auto it = document.annotations.rbegin(); it != document.annotations.rend(); ++it) {
    if (!reads_neighbours(*it)) continue;
    const IntRect b = intersect_rect(annotation_bounds(*it, measure_text), document.crop);
    if (rect_is_empty(intersect_rect(b, w))) continue;
    const std::int32_t margin =
        narrow_i32_saturating(std::int64_t{to_i32_saturating(std::ceil(it->size * 4.0f))} + 2);
    const IntRect c = intersect_rect(inflate_rect(w, margin), b);
    if (!rect_is_empty(c)) w = union_rect(w, c);
    w = intersect_rect(w, image);
  }
  return w;
}

Bitmap copy_rect(const Bitmap& source, IntRect source_rect, IntRect part) {
  Bitmap out{part.width, part.height, std::vector<std::uint8_t>(std::size_t{part.width} * part.height * 4)};
  const std::size_t row_bytes = std::size_t{part.width} * 4;
  for (std::uint32_t y = 0; y < part.height; ++y) {
    const std::size_t sy = static_cast<std::size_t>(part.y - source_rect.y) + y;
    const std::size_t sx = static_cast<std::size_t>(part.x - source_rect.x);
    std::copy_n(source.pixels.data() + (sy * source.width + sx) * 4, row_bytes, out.pixels.data() + y * row_bytes);
  }
  return out;
}

void paste_rect(Bitmap& target, IntRect target_rect, const Bitmap& part, IntRect part_rect) {
  const std::size_t row_bytes = std::size_t{part.width} * 4;
  for (std::uint32_t y = 0; y < part.height; ++y) {
    const std::size_t ty = static_cast<std::size_t>(part_rect.y - target_rect.y) + y;
    const std::size_t tx = static_cast<std::size_t>(part_rect.x - target_rect.x);
    std::copy_n(part.pixels.data() + y * row_bytes, row_bytes, target.pixels.data() + (ty * target.width + tx) * 4);
  }
}

void paint_blur(Bitmap& canvas, IntRect w, IntRect t, const Annotation& a) {
  Bitmap e = copy_rect(canvas, w, t);
  gaussian_blur(e, max_ignoring_nan(1.0f, min_ignoring_nan(a.size, 40.0f)));
  paste_rect(canvas, w, e, t);
}

void paint_pixelate(Bitmap& canvas, IntRect w, IntRect t, const Annotation& a) {
  const std::int32_t block = std::clamp(to_i32_saturating(round_half_away(a.size)), 2, 96);
  const IntRect bounds = annotation_bounds(a, measure_text);
  pixelate(canvas, w, t, bounds.x, bounds.y, block);
}

}  // namespace

Bitmap render_region(const Document& document, IntRect area) {
  if (!document.image) return {};
  const Bitmap& image = *document.image;
  const IntRect image_rect{0, 0, image.width, image.height};
  const IntRect r = intersect_rect(area, image_rect);
  if (rect_is_empty(r)) return {};

  const IntRect w = working_area(document, r, image_rect);
  Bitmap canvas = copy_rect(image, image_rect, w);
  for (const Annotation& a : document.annotations) {
    const IntRect t = intersect_rect(intersect_rect(paint_bounds(a, measure_text), w), document.crop);
    if (rect_is_empty(t)) continue;
    switch (a.kind) {
      case Tool::Blur: paint_blur(canvas, w, t, a); break;
      case Tool::Pixelate: paint_pixelate(canvas, w, t, a); break;
      case Tool::Text: draw_text(canvas, w, t, a.x0, a.y0, a.text, a.size, a.color.r, a.color.g, a.color.b); break;
      default: paint_shape(canvas, w, t, a); break;
    }
  }
  if (w == r) return canvas;
  return copy_rect(canvas, w, r);
}

Bitmap render_cropped(const Document& document) { return render_region(document, document.crop); }

}  // namespace nesk::core
