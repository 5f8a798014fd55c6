#include "core/document/shape_painting.h"

#include <string>

#include "core/document/text.h"

namespace nesk::core {

Rgb step_number_color(Rgb ink) {
  const int luminance = ink.r * 299 + ink.g * 587 + ink.b * 114;
  return luminance < 156000 ? Rgb{255, 255, 255} : Rgb{13, 22, 32};
}

void paint_shape(Bitmap& canvas, IntRect canvas_rect, IntRect target, const Annotation& a) {
  if (a.kind != Tool::StepNumber) return;
  const std::string number = std::to_string(a.number);
  const float font_size = a.size * 0.48f;
  const auto [width, height] = measure_text(number, font_size);
  const Rgb color = step_number_color(a.color);
  draw_text(canvas, canvas_rect, target, a.x0 - width * 0.5f, a.y0 - height * 0.5f, number, font_size, color.r,
            color.g, color.b);
}

}  // namespace nesk::core
