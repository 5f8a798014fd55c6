#pragma once

#include <algorithm>
#include <string>

#include "ui/text/text_measurer.h"

namespace nesk::ui::testing {

// Every character advances half the font size and a line is 1.25 sizes tall, so expected
// sizes can be worked out by hand: "Save" at 12 px is 24 by 15.
class FakeTextMeasurer : public TextMeasurer {
 public:
  Size measure(std::string_view text, const Font& font, TextWrap wrap, std::optional<float> max_width) override {
    const float advance = font.size / 2;
    const float line_height = font.size * 1.25f;
    const float whole = advance * static_cast<float>(text.size());
    if (wrap != TextWrap::Wrap || !max_width || whole <= *max_width) return {whole, line_height};
    // Greedy breaking at spaces.
    float widest = 0;
    float line = 0;
    int lines = 1;
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t end = text.find(' ', start);
      if (end == std::string_view::npos) end = text.size();
      const float word = advance * static_cast<float>(end - start);
      if (line > 0 && line + advance + word > *max_width) {
        widest = std::max(widest, line);
        line = word;
        ++lines;
      } else {
        line += (line > 0 ? advance : 0) + word;
      }
      start = end + 1;
    }
    widest = std::max(widest, line);
    return {widest, line_height * static_cast<float>(lines)};
  }
};

}  // namespace nesk::ui::testing
