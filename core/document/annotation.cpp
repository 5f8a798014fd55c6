/*
 * Builds a new mark whose start point, end point and only stroke point all lie at the pressed
 * position.
 */
#include "core/document/annotation.h"

namespace nesk::core {

Annotation new_annotation(Tool kind, float x, float y, float size, Rgb color) {
  Annotation annotation;
  annotation.kind = kind;
  annotation.color = color;
  annotation.size = size;
  annotation.x0 = annotation.x1 = x;
  annotation.y0 = annotation.y1 = y;
  annotation.points = SharedPoints({Point{x, y}});
  return annotation;
}

}  // namespace nesk::core
