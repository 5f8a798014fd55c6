#pragma once

#include <cstddef>
#include <vector>

#include "core/document/geometry.h"

namespace nesk::core {

// A shape made of straight edges in image coordinates. Circles and ellipses are flattened as they
// are added, finely enough that the area they lose stays below one step of 8-bit alpha per pixel.
class Path {
 public:
  // A run of points()[first, first + count). A closed contour joins its last point to its first.
  struct Contour {
    std::size_t first = 0;
    std::size_t count = 0;
    bool closed = false;
  };

  // Points that are not finite are ignored: one of them would leave a contour open, and an open
  // contour's winding would run on through the rest of the raster.
  void move_to(Point p);
  // Without an open contour, continues from where the last closed one began, or starts at p.
  void line_to(Point p);
  void close();

  // Closed contours. A shape without area adds nothing: a radius, or half the width or height of
  // the ellipse's rectangle, that is not positive and finite.
  void add_circle(Point centre, float radius);
  void add_ellipse(float left, float top, float right, float bottom);

  // No contours, with the memory kept for the next shape.
  void clear();

  bool empty() const { return contours_.empty(); }
  const std::vector<Point>& points() const { return points_; }
  const std::vector<Contour>& contours() const { return contours_; }

 private:
  void add_oval(double cx, double cy, double rx, double ry);

  std::vector<Point> points_;
  std::vector<Contour> contours_;
  bool open_ = false;
};

// Chords a full turn of a circle of `radius` needs so that none strays more than 1/256 of a pixel
// from the arc: the area cut off stays below one step of 8-bit alpha per pixel of outline.
int circle_chords(double radius);

}  // namespace nesk::core
