#pragma once

#include <optional>
#include <string_view>

#include "ui/base/geometry.h"
#include "ui/element/style.h"

namespace nesk::ui {

// How layout learns the size of text; the DirectWrite adapter implements it for windows and a
// fixed-advance fake for tests.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;

  // The box of `text` in `font`. With Wrap and a max width, lines break at spaces to stay within
  // it (a word wider than it overflows, so max width 0 gives the widest word). NoWrap and Ellipsis
  // measure one line whatever the max width. Height is lines times the font's line spacing.
  virtual Size measure(std::string_view text, const Font& font, TextWrap wrap, std::optional<float> max_width) = 0;
};

}  // namespace nesk::ui
