#pragma once

#include <initializer_list>

#include "core/document/path.h"

namespace nesk::core {

// An open or closed path through the points, in order.
inline Path polyline(std::initializer_list<Point> points, bool closed = false) {
  Path path;
  for (const Point& p : points) {
    if (path.empty()) {
      path.move_to(p);
    } else {
      path.line_to(p);
    }
  }
  if (closed) path.close();
  return path;
}

}  // namespace nesk::core
