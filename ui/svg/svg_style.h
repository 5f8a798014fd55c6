#pragma once

#include "core/error.h"
#include "ui/base/color.h"
#include "ui/svg/svg_tags.h"

namespace nesk::ui {

// What fills or strokes a shape. Icons paint with the current colour, which the element that
// shows them supplies (its text colour), so one prepared icon serves every tint.
struct SvgPaint {
  enum class Kind { None, CurrentColor, Fixed };
  Kind kind = Kind::None;
  Hsla color;  // for Fixed

  bool operator==(const SvgPaint&) const = default;
  bool visible() const { return kind != Kind::None; }
};

enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };

// The presentation attributes a shape inherits from the elements around it. The defaults are
// SVG's: a black fill and no stroke.
struct SvgStyle {
  SvgPaint fill{SvgPaint::Kind::Fixed, Hsla{0, 0, 0, 1}};
  SvgPaint stroke;
  float stroke_width = 1;
  LineCap cap = LineCap::Butt;
  LineJoin join = LineJoin::Miter;

  bool operator==(const SvgStyle&) const = default;
};

// Applies the tag's fill, stroke, stroke-width, stroke-linecap and stroke-linejoin on top of
// the inherited style; an unreadable value is an error rather than a silent default.
core::Status apply_presentation(SvgStyle& style, const SvgTag& tag);

}  // namespace nesk::ui
