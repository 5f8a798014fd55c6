#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/base/color.h"
#include "ui/base/geometry.h"

namespace nesk::ui {

// A size that is left to the content (auto), fixed in logical pixels, or a share of the
// containing box.
struct Length {
  enum class Kind { Auto, Px, Percent };
  Kind kind = Kind::Auto;
  float value = 0;

  bool operator==(const Length&) const = default;
};

inline Length px(float v) { return {Length::Kind::Px, v}; }
inline Length percent(float v) { return {Length::Kind::Percent, v}; }
inline constexpr Length auto_length{};

enum class Direction { Row, Column };
enum class Align { Start, Center, End, Stretch };
enum class Justify { Start, Center, End, SpaceBetween };
enum class Position { Relative, Absolute };
enum class Cursor { Arrow, Hand, Crosshair };
// Wrap: break lines at the available width. NoWrap: one line, overflowing. Ellipsis: one line
// cut with a trailing "…" where it does not fit.
enum class TextWrap { Wrap, NoWrap, Ellipsis };

struct BoxShadow {
  Hsla color;
  Point offset;
  float blur = 0;
  float spread = 0;

  bool operator==(const BoxShadow&) const = default;
};

// Text properties pass from an element to its descendants unless they set their own.
struct TextStyle {
  std::optional<Hsla> color;
  std::optional<std::string> family;
  std::optional<float> size;
  std::optional<int> weight;
  std::optional<TextWrap> wrap;
};

// A text style with every property decided.
struct Font {
  std::string family;
  float size = 14;
  int weight = 400;

  bool operator==(const Font&) const = default;
};

struct ResolvedText {
  Font font;
  Hsla color;
  TextWrap wrap = TextWrap::Wrap;
};

// Every property of one element. Sizes are border-box: width and height include padding and
// border. A container with no direction set stacks its children in a column and stretches
// them, as a plain block would.
struct Style {
  Direction direction = Direction::Column;
  bool wrap = false;
  float gap_x = 0;
  float gap_y = 0;
  Align align = Align::Stretch;
  Justify justify = Justify::Start;

  float grow = 0;
  float shrink = 1;
  Length basis;
  Length width;
  Length height;
  Length min_width;
  Length min_height;
  Edges padding;
  Edges margin;

  Position position = Position::Relative;
  Length top;
  Length right;
  Length bottom;
  Length left;
  bool overflow_hidden = false;
  // Content taller than the box scrolls with the wheel; the offset is kept under the element id.
  bool scroll_y = false;

  std::optional<Hsla> background;
  Edges border_widths;
  Hsla border_color;
  Corners radii;
  std::vector<BoxShadow> shadows;
  float opacity = 1;
  std::optional<Cursor> cursor;
  TextStyle text;
};

// What lies between an element's border box and its content box.
inline Edges padding_and_border(const Style& s) {
  return {s.padding.top + s.border_widths.top, s.padding.right + s.border_widths.right,
          s.padding.bottom + s.border_widths.bottom, s.padding.left + s.border_widths.left};
}

}  // namespace nesk::ui
