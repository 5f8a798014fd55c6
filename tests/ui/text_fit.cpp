#include "text_fit.h"

#include <algorithm>
#include <sstream>

namespace nesk::ui::testing {
namespace {

// Half a logical pixel: less than any glyph shows, more than float rounding.
constexpr float kSlack = 0.5f;
// The renderer lays a wrapped text out this much wider than its box (text_system.cpp).
constexpr float kWrapSlack = 0.01f;

std::string owner_of(const ElementTree& tree, int n) {
  for (int a = n; a >= 0; a = tree.node(a).parent) {
    if (tree.node(a).data->id) return tree.node(a).data->id->text();
  }
  return "(root)";
}

std::string name_of(const ElementTree& tree, int n) {
  const Node& node = tree.node(n);
  if (node.data->id) return "\"" + node.data->id->text() + "\"";
  if (node.parent < 0) return "the root";
  return "an element inside \"" + owner_of(tree, n) + "\"";
}

std::string size_text(float width, float height) {
  std::ostringstream out;
  out << width << "x" << height;
  return out.str();
}

// Which side of `box` the drawn text crosses, or "" when it stays inside; only the horizontal
// sides when `sideways_only`.
std::string crossed(const Rect& ink, const Rect& box, bool sideways_only) {
  if (ink.x < box.x - kSlack) return "left";
  if (ink.right() > box.right() + kSlack) return "right";
  if (sideways_only) return "";
  if (ink.y < box.y - kSlack) return "top";
  if (ink.bottom() > box.bottom() + kSlack) return "bottom";
  return "";
}

}  // namespace

TextFit check_text_fit(const ElementTree& tree, TextMeasurer& measurer, Size window) {
  TextFit fit;
  for (int n = 0; n < tree.size(); ++n) {
    const Node& node = tree.node(n);
    if (!node.is_text() || node.data->text->empty()) continue;
    const std::string& text = *node.data->text;
    const TextLeaf leaf{owner_of(tree, n), text};
    const Rect box = inset(node.bounds, padding_and_border(node.data->style));
    const Font& font = node.text.font;
    const TextWrap wrap = node.text.wrap;

    const Size line = measurer.measure(text, font, TextWrap::NoWrap, std::nullopt);
    const Size drawn = wrap == TextWrap::Wrap ? measurer.measure(text, font, TextWrap::Wrap, box.width + kWrapSlack) : line;
    std::string why;
    if (wrap == TextWrap::Ellipsis) {
      if (line.width > box.width + kSlack) fit.cut_with_ellipsis.push_back(leaf);
    } else if (drawn.width > box.width + kSlack) {
      why = (wrap == TextWrap::Wrap ? "a word is wider than its box: " : "one line wider than its box: ") +
            size_text(drawn.width, drawn.height) + " in " + size_text(box.width, box.height);
    }
    if (why.empty() && drawn.height > box.height + kSlack) {
      why = (wrap == TextWrap::Wrap ? "its lines are taller than its box: " : "taller than its box: ") +
            size_text(drawn.width, drawn.height) + " in " + size_text(box.width, box.height);
    }
    // An ellipsis keeps the text within its box.
    const Rect ink{box.x, box.y, wrap == TextWrap::Ellipsis ? std::min(drawn.width, box.width) : drawn.width, drawn.height};
    // Out along the ancestors: the innermost one the text crosses.
    bool scrolled = false;
    for (int a = node.parent; why.empty() && a >= 0; a = tree.node(a).parent) {
      const Node& up = tree.node(a);
      const Style& s = up.data->style;
      const Rect limit = s.overflow_hidden ? inset(up.bounds, s.border_widths) : up.bounds;
      // Content a scroll container moves is scrolled out of view, not cut, above and below.
      const std::string side = crossed(ink, limit, scrolled || s.scroll_y);
      if (!side.empty()) {
        why = (s.overflow_hidden ? "cut at the " : "runs out at the ") + side + " of " + name_of(tree, a) + " " +
              size_text(limit.width, limit.height);
      }
      scrolled = scrolled || s.scroll_y;
      // An overlay is painted unclipped by what holds it.
      if (up.data->overlay) break;
    }
    if (why.empty()) {
      const std::string side = crossed(ink, Rect{0, 0, window.width, window.height}, scrolled);
      if (!side.empty()) why = "cut at the " + side + " of the window";
    }
    if (!why.empty()) fit.faults.push_back({leaf, why});
  }
  return fit;
}

std::string describe(const TextFit& fit) {
  std::string out;
  for (const TextFit::Fault& f : fit.faults) out += "\"" + f.leaf.text + "\" in \"" + f.leaf.owner + "\": " + f.why + "\n";
  return out;
}

}  // namespace nesk::ui::testing
