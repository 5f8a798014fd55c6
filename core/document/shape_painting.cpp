/*
 * Turns a drawing annotation into pixels. shape_of builds a Path from the annotation's kind and
 * points. paint_shape strokes that path at the annotation's size unless it is a filled disc, then
 * fills the outline into a premultiplied raster covering `target` and composites the raster onto
 * the canvas. Step numbers get their digits drawn last, over the disc. The raster is thread_local
 * and shared by every call on a thread, and is zeroed before each fill.
 */
#include "core/document/shape_painting.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/document/annotation_geometry.h"
#include "core/document/path.h"
#include "core/document/path_raster.h"
#include "core/document/stroke.h"
#include "core/document/text.h"

namespace nesk::core {
namespace {

// When stroked is false, the path is filled as it stands; this is used for dots and step discs.
struct Shape {
  Path path;
  bool stroked = true;
};

void add_arrow(Path& path, const Annotation& a) {
  path.move_to({a.x0, a.y0});
  path.line_to({a.x1, a.y1});
  const float angle = std::atan2(a.y1 - a.y0, a.x1 - a.x0);
  const float length = std::hypot(a.x1 - a.x0, a.y1 - a.y0);
  // The head never exceeds 60 % of the shaft, so a short arrow keeps a visible shaft.
  const float head = std::fmin(a.size * 3.5f + 4.0f, length * 0.6f);
  // Each wing leaves the tip at 0.52 radians to either side of the reversed shaft. For example,
  // size 4 gives a head of 18, but a shaft of 20 caps it at 12.
  for (const float wing : {-0.52f, 0.52f}) {
    path.move_to({a.x1, a.y1});
    path.line_to({a.x1 - std::cos(angle + wing) * head, a.y1 - std::sin(angle + wing) * head});
  }
}

Shape shape_of(const Annotation& a) {
  Shape shape;
  Path& path = shape.path;
  switch (a.kind) {
    case Tool::Brush:
    case Tool::Highlighter: {
      const std::vector<Point>& points = a.points.view();
      if (points.size() == 1) {
        // A single click leaves a round dot of the stroke's diameter.
        path.add_circle({a.x0, a.y0}, a.size * 0.5f);
        shape.stroked = false;
        break;
      }
      // The contour starts at (x0, y0) and continues from points[1]. With no points it holds a
      // single point, which stroke_path skips, so nothing is painted.
      path.move_to({a.x0, a.y0});
      for (std::size_t i = 1; i < points.size(); ++i) path.line_to(points[i]);
      break;
    }
    case Tool::Line:
      path.move_to({a.x0, a.y0});
      path.line_to({a.x1, a.y1});
      break;
    case Tool::Arrow:
      add_arrow(path, a);
      break;
    case Tool::Rectangle:
    case Tool::Ellipse: {
      // The rectangle's outline runs through the corners of the annotation's bounds and is then
      // stroked like any other path.
      const IntRect r = annotation_bounds(a, measure_text);
      const float left = static_cast<float>(r.x), top = static_cast<float>(r.y);
      const float right = static_cast<float>(rect_right(r)), bottom = static_cast<float>(rect_bottom(r));
      if (a.kind == Tool::Ellipse) {
        path.add_ellipse(left, top, right, bottom);
      } else {
        path.move_to({left, top});
        path.line_to({right, top});
        path.line_to({right, bottom});
        path.line_to({left, bottom});
        path.close();
      }
      break;
    }
    case Tool::StepNumber:
      path.add_circle({a.x0, a.y0}, a.size * 0.5f);
      shape.stroked = false;
      break;
    default:
      break;
  }
  return shape;
}

void draw_step_number(Bitmap& canvas, IntRect canvas_rect, IntRect target, const Annotation& a) {
  const std::string number = std::to_string(a.number);
  const float font_size = a.size * 0.48f;
  const auto [width, height] = measure_text(number, font_size);
  const Rgb color = step_number_color(a.color);
  draw_text(canvas, canvas_rect, target, a.x0 - width * 0.5f, a.y0 - height * 0.5f, number, font_size, color.r,
            color.g, color.b);
}

}  // namespace

Rgb step_number_color(Rgb ink) {
  // The weights sum to 1000, so 156000 is 156 on a 0–255 scale. Pure red gives 76245, which is
  // below the threshold, so its number is white.
  const int luminance = ink.r * 299 + ink.g * 587 + ink.b * 114;
  return luminance < 156000 ? Rgb{255, 255, 255} : Rgb{13, 22, 32};
}

void paint_shape(Bitmap& canvas, IntRect canvas_rect, IntRect target, const Annotation& a) {
  const Shape shape = shape_of(a);
  const Path outline = shape.stroked ? stroke_path(shape.path, a.size) : shape.path;
  // Each annotation is rasterised whole before it is blended, so a highlighter crossing itself
  // stays evenly translucent.
  // Reused per thread: a fresh raster would touch new pages for every annotation of every tile.
  thread_local std::vector<std::uint8_t> raster;
  // fill_path blends over whatever the raster holds, so the raster is cleared first.
  raster.assign(std::size_t{target.width} * target.height * 4, 0);
  // A highlighter's alpha of 95 lets the picture show through.
  const Paint paint{a.color.r, a.color.g, a.color.b, static_cast<std::uint8_t>(a.kind == Tool::Highlighter ? 95 : 255)};
  fill_path(outline, target, paint, raster);
  composite_premultiplied(canvas, canvas_rect, target, raster);
  // The digits are drawn after the composite so they sit on top of the disc.
  if (a.kind == Tool::StepNumber) draw_step_number(canvas, canvas_rect, target, a);
  // A raster above 16 MiB is released instead of being kept for the thread.
  if (raster.capacity() > (std::size_t{16} << 20)) raster = {};
}

}  // namespace nesk::core
