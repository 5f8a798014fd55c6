#pragma once

#include "core/document/annotation.h"
#include "core/document/geometry.h"

namespace nesk::core {

// Paints a stroked or filled kind (brush, highlighter, line, arrow, rectangle, ellipse, step
// number) into the canvas holding the image pixels of `canvas_rect`, changing only `target`.
void paint_shape(Bitmap& canvas, IntRect canvas_rect, IntRect target, const Annotation& annotation);

// The colour of a step's number: white on dark inks, dark on light ones.
Rgb step_number_color(Rgb ink);

}  // namespace nesk::core
