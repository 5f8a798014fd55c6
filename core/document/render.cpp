#include "core/document/render.h"

#include <algorithm>
#include <cmath>
#include <vector>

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
// may read of the ones below it, transitively downward, never more than its own margin. Also
// records, for each blur, the part of the picture its result can still reach (the area as it
// stood when the scan met it): only those pixels need blurring.
IntRect working_area(const Document& document, IntRect r, IntRect image, std::vector<IntRect>& reached) {
  IntRect w = r;
  reached.assign(document.annotations.size(), IntRect{});
  for (std::size_t i = document.annotations.size(); i-- > 0;) {
    const Annotation& a = document.annotations[i];
    if (!reads_neighbours(a)) continue;
    reached[i] = w;
    const IntRect b = intersect_rect(annotation_bounds(a, measure_text), document.crop);
    if (rect_is_empty(intersect_rect(b, w))) continue;
    const IntRect c = intersect_rect(inflate_rect(w, blur_margin(a.size)), b);
    if (!rect_is_empty(c)) w = union_rect(w, c);
    w = intersect_rect(w, image);
  }
  return w;
}

// `out` becomes the part of `source` (which covers source_rect) inside `part`; its memory is
// reused when large enough.
void copy_rect_into(Bitmap& out, const Bitmap& source, IntRect source_rect, IntRect part) {
  out.width = part.width;
  out.height = part.height;
  out.pixels.resize(std::size_t{part.width} * part.height * 4);
  const std::size_t row_bytes = std::size_t{part.width} * 4;
  for (std::uint32_t y = 0; y < part.height; ++y) {
    const std::size_t sy = static_cast<std::size_t>(part.y - source_rect.y) + y;
    const std::size_t sx = static_cast<std::size_t>(part.x - source_rect.x);
    std::copy_n(source.pixels.data() + (sy * source.width + sx) * 4, row_bytes, out.pixels.data() + y * row_bytes);
  }
}

void paint_blur(Bitmap& canvas, IntRect w, IntRect t, IntRect reached, const Annotation& a) {
  const IntRect in_canvas{t.x - w.x, t.y - w.y, t.width, t.height};
  const IntRect needed{reached.x - w.x, reached.y - w.y, reached.width, reached.height};
  gaussian_blur_area(canvas, in_canvas, needed, blur_sigma(a.size));
}

void paint_pixelate(Bitmap& canvas, IntRect w, IntRect t, const Annotation& a) {
  const std::int32_t block = std::clamp(to_i32_saturating(round_half_away(a.size)), 2, 96);
  const IntRect bounds = annotation_bounds(a, measure_text);
  pixelate(canvas, w, t, bounds.x, bounds.y, block);
}

}  // namespace

void render_region_into(const Document& document, IntRect area, Bitmap& out) {
  const IntRect image_rect = document.image ? IntRect{0, 0, document.image->width, document.image->height} : IntRect{};
  const IntRect r = intersect_rect(area, image_rect);
  if (rect_is_empty(r)) {
    out.width = out.height = 0;
    out.pixels.clear();
    return;
  }
  const Bitmap& image = *document.image;

  thread_local std::vector<IntRect> reached;
  const IntRect w = working_area(document, r, image_rect, reached);
  // A working area larger than the result is scratch, kept per thread so that tile renders do
  // not touch fresh memory each time; an unusually large one is let go afterwards.
  thread_local Bitmap scratch;
  Bitmap& canvas = w == r ? out : scratch;
  copy_rect_into(canvas, image, image_rect, w);
  for (std::size_t i = 0; i < document.annotations.size(); ++i) {
    const Annotation& a = document.annotations[i];
    const IntRect t = intersect_rect(intersect_rect(paint_bounds(a, measure_text), w), document.crop);
    if (rect_is_empty(t)) continue;
    switch (a.kind) {
      case Tool::Blur: paint_blur(canvas, w, t, reached[i], a); break;
      case Tool::Pixelate: paint_pixelate(canvas, w, t, a); break;
      case Tool::Text: draw_text(canvas, w, t, a.x0, a.y0, a.text, a.size, a.color.r, a.color.g, a.color.b); break;
      default: paint_shape(canvas, w, t, a); break;
    }
  }
  if (w == r) return;
  copy_rect_into(out, scratch, w, r);
  if (scratch.pixels.capacity() > (std::size_t{64} << 20)) scratch = {};
}

Bitmap render_region(const Document& document, IntRect area) {
  Bitmap out;
  render_region_into(document, area, out);
  return out;
}

Bitmap render_cropped(const Document& document) { return render_region(document, document.crop); }

}  // namespace nesk::core
