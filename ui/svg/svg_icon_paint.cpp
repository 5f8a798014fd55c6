/*
 * Turns an icon into display-list path commands. paint_icon fits the view box into the bounds with
 * one scale and a centring offset. resolve settles each shape's fill and stroke against the tint,
 * and copies of the verbs are then mapped into the bounds.
 */
#include "ui/svg/svg_icon_paint.h"

#include <algorithm>

namespace nesk::ui {
namespace {

std::optional<Hsla> resolve(const SvgPaint& paint, Hsla tint) {
  switch (paint.kind) {
    case SvgPaint::Kind::None:
      return std::nullopt;
    case SvgPaint::Kind::CurrentColor:
      return tint;
    case SvgPaint::Kind::Fixed:
      return paint.color;
  }
  // Reached only when kind holds a value outside the enum.
  return std::nullopt;
}

}  // namespace

void paint_icon(const SvgIcon& icon, const Rect& bounds, Hsla tint, DisplayList& list) {
  const Rect& box = icon.view_box;
  // For example, a 24x24 box in 48x32 bounds gives scale min(2, 1.333) = 1.333, and dx = bounds.x
  // + 8 to centre it.
  const float scale = std::min(bounds.width / box.width, bounds.height / box.height);
  // Stops on empty bounds as well.
  if (!(scale > 0)) return;
  const float dx = bounds.x + (bounds.width - box.width * scale) / 2 - box.x * scale;
  const float dy = bounds.y + (bounds.height - box.height * scale) / 2 - box.y * scale;
  for (const SvgShape& shape : icon.shapes) {
    PathCommand command;
    command.fill = resolve(shape.style.fill, tint);
    const auto stroke = resolve(shape.style.stroke, tint);
    if (stroke && shape.style.stroke_width > 0) {
      command.stroke = *stroke;
      command.stroke_width = shape.style.stroke_width * scale;
    }
    // A shape with no fill and no visible stroke adds no command.
    if (!command.fill && command.stroke_width == 0) continue;
    command.verbs = shape.path;
    for (PathVerb& verb : command.verbs) {
      for (Point& p : verb.points) p = {dx + p.x * scale, dy + p.y * scale};
    }
    list.push_back(std::move(command));
  }
}

}  // namespace nesk::ui
