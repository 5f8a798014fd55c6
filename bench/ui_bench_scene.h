#pragma once

// The scene both UI benchmarks draw, so that the frame pipeline and the renderer replaying its
// display list are timed on the same work.

#include <optional>
#include <string>
#include <string_view>

#include "ui/element/element.h"
#include "ui/text/text_measurer.h"

namespace nesk::bench {

using namespace nesk::ui;

// Text is measured at a fixed advance: this times the layer, not a font system.
class FixedAdvance : public TextMeasurer {
 public:
  Size measure(std::string_view text, const Font& font, TextWrap, std::optional<float>) override {
    return {font.size * 0.55f * static_cast<float>(text.size()), font.size * 1.3f};
  }
};

// 20 rows of 12 labelled buttons in a scrolling wrap container: 1 + 1 + 20 * (1 + 12 * 2) = 502.
inline Element scene(int frame) {
  Element rows = div().id("rows").flex_col().gap(6).padding(12).overflow_y_scroll().grow();
  for (std::uint64_t r = 0; r < 20; ++r) {
    Element row = div().id(ElementId("row", r)).flex_row().flex_wrap().gap(6).items_center();
    for (std::uint64_t b = 0; b < 12; ++b) {
      row = std::move(row).child(
          div().id(ElementId("button", b)).flex_row().items_center().justify_center().h(31).padding_x(11).border(1)
              .border_colour(rgb(0x3366FF).opacity(frame % 2 ? 1.0f : 0.0f)).rounded(15.5f).bg(rgb(0x202428))
              .hover(StyleRefinement().bg(rgb(0x2A2F34))).cursor(Cursor::Hand).tab_stop()
              .child("Button " + std::to_string(r * 12 + b)));
    }
    rows = std::move(rows).child(std::move(row));
  }
  return div().id("root").size_full().bg(rgb(0x15181B)).text_colour(rgb(0xF2F3F4)).text_size(13).child(std::move(rows));
}

}  // namespace nesk::bench
