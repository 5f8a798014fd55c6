/*
 * Applies presentation attributes to an SvgStyle. apply_presentation walks the tag's attributes in
 * order and overwrites only the fields it recognises, with read_paint turning a paint value into
 * an SvgPaint. Other attributes are ignored, and the first unreadable value stops with an error
 * naming the attribute and its value.
 */
#include "ui/svg/svg_style.h"

#include <string>

#include "ui/svg/svg_scanner.h"

namespace nesk::ui {
namespace {

core::Error bad(const std::string& attribute, const std::string& value) {
  return core::Error{"bad SVG attribute " + attribute + "=\"" + value + "\"", {}};
}

core::Status read_paint(const std::string& name, const std::string& value, SvgPaint& paint) {
  // Only none, currentColor, black, white and seven-character values starting with '#' are
  // accepted; anything else fails.
  if (value == "none") {
    // none resets to the default SvgPaint, whose kind is None.
    paint = {};
  } else if (value == "currentColor") {
    paint = {SvgPaint::Kind::CurrentColor, {}};
  } else if (value == "black") {
    paint = {SvgPaint::Kind::Fixed, Hsla{0, 0, 0, 1}};
  } else if (value == "white") {
    paint = {SvgPaint::Kind::Fixed, Hsla{0, 0, 1, 1}};
  } else if (value.size() == 7 && value[0] == '#') {
    const auto color = parse_hex(value);
    if (!color) return bad(name, value);
    paint = {SvgPaint::Kind::Fixed, *color};
  } else {
    return bad(name, value);
  }
  return {};
}

}  // namespace

core::Status apply_presentation(SvgStyle& style, const SvgTag& tag) {
  for (const auto& [name, value] : tag.attributes) {
    if (name == "fill" || name == "stroke") {
      // fill and stroke each write their own field of the same style.
      if (auto status = read_paint(name, value, name == "fill" ? style.fill : style.stroke); !status) return status;
    } else if (name == "stroke-width") {
      SvgScanner scan(value);
      const auto width = scan.number();
      // No number, a negative width or trailing text such as "2px" fails. A width of 0 passes, and
      // paint_icon then draws no stroke.
      if (!width || *width < 0 || !scan.at_end()) return bad(name, value);
      style.stroke_width = *width;
    } else if (name == "stroke-linecap") {
      if (value == "butt") style.cap = LineCap::Butt;
      else if (value == "round") style.cap = LineCap::Round;
      else if (value == "square") style.cap = LineCap::Square;
      else return bad(name, value);
    } else if (name == "stroke-linejoin") {
      if (value == "miter") style.join = LineJoin::Miter;
      else if (value == "round") style.join = LineJoin::Round;
      else if (value == "bevel") style.join = LineJoin::Bevel;
      else return bad(name, value);
    }
  }
  return {};
}

}  // namespace nesk::ui
