/*
 * Turns SVG icon text into an SvgIcon. read_svg_tags gives a flat list of tags, and parse_svg_icon
 * walks it with a stack holding one inherited style per open svg or g. The first start tag must be
 * svg and supplies the view box. Each later start tag takes a copy of the innermost style with its
 * own presentation attributes applied, and outline turns shape elements into path verbs. The first
 * error stops the walk and is returned, so no partial icon comes back.
 */
#include "ui/svg/svg_icon.h"

#include <algorithm>
#include <optional>
#include <string>

#include "ui/svg/svg_path_data.h"
#include "ui/svg/svg_scanner.h"
#include "ui/svg/svg_shapes.h"
#include "ui/svg/svg_tags.h"

namespace nesk::ui {
namespace {

core::Error bad_element(const SvgTag& tag, const std::string& why) {
  return core::Error{"bad SVG element <" + tag.name + ">", {why}};
}

// A length attribute; absent ones are 0, as SVG takes them.
std::optional<float> length(const SvgTag& tag, std::string_view name, float missing = 0) {
  const std::string* value = tag.attribute(name);
  if (value == nullptr) return missing;
  SvgScanner scan(*value);
  const auto number = scan.number();
  if (!number) return std::nullopt;
  if (scan.peek() == 'p' || scan.peek() == '%') return std::nullopt;  // units are not for icons
  // Any other trailing text, such as "10em" or a second number, also fails, so the caller sees
  // nullopt.
  if (!scan.at_end()) return std::nullopt;
  return number;
}

// Reads numbers separated by white space or a comma until the end. An empty text gives an empty
// list, and one unreadable entry fails the whole list.
core::Result<std::vector<float>> numbers(const std::string& text) {
  std::vector<float> values;
  SvgScanner scan(text);
  while (!scan.at_end()) {
    const auto v = scan.number();
    if (!v) return core::Error{"bad number list \"" + text + "\"", {}};
    values.push_back(*v);
    scan.skip_separators();
  }
  return values;
}

core::Result<Rect> view_box(const SvgTag& root) {
  if (const std::string* text = root.attribute("viewBox")) {
    auto values = numbers(*text);
    if (!values || values.value().size() != 4) return bad_element(root, "viewBox needs four numbers");
    const auto& v = values.value();
    // A zero or negative width or height is refused, since paint_icon divides by them.
    if (!(v[2] > 0 && v[3] > 0)) return bad_element(root, "viewBox of no size");
    return Rect{v[0], v[1], v[2], v[3]};
  }
  // Without a viewBox, a missing width or height counts as 0, which the check below turns into an
  // error.
  const auto width = length(root, "width");
  const auto height = length(root, "height");
  if (!width || !height || !(*width > 0 && *height > 0)) return bad_element(root, "neither viewBox nor a size");
  return Rect{0, 0, *width, *height};
}

// The outline of a shape element; nothing for elements that draw nothing themselves.
core::Result<std::optional<std::vector<PathVerb>>> outline(const SvgTag& tag) {
  using Path = std::optional<std::vector<PathVerb>>;
  const auto attr = [&](std::string_view name) { return length(tag, name); };
  if (tag.name == "path") {
    const std::string* d = tag.attribute("d");
    // A path with no d draws nothing; the empty list makes the caller drop it.
    if (d == nullptr) return Path{std::vector<PathVerb>{}};
    auto verbs = parse_path_data(*d);
    if (!verbs) return verbs.error();
    return Path{std::move(verbs.value())};
  }
  if (tag.name == "line") {
    const auto x1 = attr("x1"), y1 = attr("y1"), x2 = attr("x2"), y2 = attr("y2");
    if (!x1 || !y1 || !x2 || !y2) return bad_element(tag, "bad coordinates");
    return Path{line_path({*x1, *y1}, {*x2, *y2})};
  }
  if (tag.name == "polyline" || tag.name == "polygon") {
    const std::string* text = tag.attribute("points");
    auto values = numbers(text != nullptr ? *text : std::string());
    // A missing points attribute reads as an empty list and gives an empty path, while an odd
    // count fails. For example "0,0 4,0 4,4" gives three points.
    if (!values || values.value().size() % 2 != 0) return bad_element(tag, "points need pairs of numbers");
    std::vector<Point> points;
    for (std::size_t i = 0; i < values.value().size(); i += 2) points.push_back({values.value()[i], values.value()[i + 1]});
    return Path{polyline_path(points, tag.name == "polygon")};
  }
  if (tag.name == "circle" || tag.name == "ellipse") {
    const auto cx = attr("cx"), cy = attr("cy");
    const auto rx = attr(tag.name == "circle" ? "r" : "rx");
    const auto ry = attr(tag.name == "circle" ? "r" : "ry");
    // A missing cx or cy is 0. A zero radius passes here, and ellipse_path then returns no verbs,
    // so the shape is dropped.
    if (!cx || !cy || !rx || !ry || *rx < 0 || *ry < 0) return bad_element(tag, "bad centre or radius");
    return Path{ellipse_path({*cx, *cy}, *rx, *ry)};
  }
  if (tag.name == "rect") {
    const auto x = attr("x"), y = attr("y"), w = attr("width"), h = attr("height");
    if (!x || !y || !w || !h || *w < 0 || *h < 0) return bad_element(tag, "bad position or size");
    // A missing corner radius takes the other one's value, and both stop at half the side.
    const bool has_rx = tag.attribute("rx") != nullptr;
    const bool has_ry = tag.attribute("ry") != nullptr;
    auto rx = attr("rx"), ry = attr("ry");
    if (!rx || !ry || *rx < 0 || *ry < 0) return bad_element(tag, "bad corner radius");
    if (has_rx && !has_ry) ry = rx;
    if (has_ry && !has_rx) rx = ry;
    // For example, width 10 with rx 8 gives a horizontal radius of 5.
    return Path{rect_path({*x, *y, *w, *h}, std::min(*rx, *w / 2), std::min(*ry, *h / 2))};
  }
  // Elements that are not shapes give nullopt, so they are skipped rather than refused.
  return Path{};
}

bool is_container(const std::string& name) { return name == "svg" || name == "g"; }

}  // namespace

core::Result<SvgIcon> parse_svg_icon(std::string_view document) {
  auto tags = read_svg_tags(document);
  if (!tags) return tags.error();
  SvgIcon icon;
  // The styles of the open containers, innermost last.
  std::vector<SvgStyle> styles;
  bool seen_root = false;
  for (const SvgTag& tag : tags.value()) {
    // Only container end tags pop the style stack; end tags of shapes are ignored.
    if (tag.end) {
      if (is_container(tag.name)) {
        if (styles.empty()) return core::Error{"bad SVG document", {"</" + tag.name + "> closes nothing"}};
        styles.pop_back();
      }
      continue;
    }
    if (!seen_root) {
      if (tag.name != "svg") return core::Error{"not an SVG document", {"the root is <" + tag.name + ">"}};
      auto box = view_box(tag);
      if (!box) return box.error();
      icon.view_box = box.value();
      seen_root = true;
    } else if (styles.empty()) {
      return core::Error{"bad SVG document", {"<" + tag.name + "> after the root closed"}};
    }
    // The root starts from SVG's defaults and each later tag from a copy of its innermost
    // container's style, so a shape's own attributes never reach its siblings.
    SvgStyle style = styles.empty() ? SvgStyle{} : styles.back();
    if (auto status = apply_presentation(style, tag); !status) return status.error();
    if (is_container(tag.name)) {
      // A self-closing group has no end tag, so pushing its style would leave an entry that
      // nothing pops.
      if (!tag.self_closing) styles.push_back(style);
      continue;
    }
    auto path = outline(tag);
    if (!path) return path.error();
    // Shapes that produce no verbs are left out of the icon.
    if (path.value() && !path.value()->empty()) icon.shapes.push_back({std::move(*path.value()), style});
  }
  // This also covers a document that holds no tags at all.
  if (!seen_root) return core::Error{"not an SVG document", {"no <svg> element"}};
  return icon;
}

}  // namespace nesk::ui
