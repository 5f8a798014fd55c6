// Frames per second of building, laying out and painting a tree of 500 elements: the work a
// window does per frame before its renderer replays the display list.
// Usage: wine ui_frame_bench.exe [frames]

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "ui/element_tree.h"
#include "ui/flex_layout.h"
#include "ui/painter.h"

namespace {

using namespace nesk::ui;

// Text is measured at a fixed advance: this times the layer, not a font system.
class FixedAdvance : public TextMeasurer {
 public:
  Size measure(std::string_view text, const Font& font, TextWrap, std::optional<float>) override {
    return {font.size * 0.55f * static_cast<float>(text.size()), font.size * 1.3f};
  }
};

// 20 rows of 12 labelled buttons in a scrolling wrap container: 1 + 1 + 20 * (1 + 12 * 2) = 502.
Element scene(int frame) {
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

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 500;
  FixedAdvance measurer;
  const ResolvedText window_text{Font{"Manrope", 13, 400}, rgb(0xFFFFFF), TextWrap::Wrap};
  using Clock = std::chrono::steady_clock;
  Clock::duration build{}, layout{}, painting{};
  std::size_t commands = 0;
  int nodes = 0;
  for (int i = 0; i < frames; ++i) {
    const auto t0 = Clock::now();
    ElementTree tree(scene(i), InteractionState{}, window_text);
    const auto t1 = Clock::now();
    FlexLayout(tree, measurer).run({1280, 800});
    const auto t2 = Clock::now();
    const PaintedFrame painted = paint(tree);
    const auto t3 = Clock::now();
    build += t1 - t0;
    layout += t2 - t1;
    painting += t3 - t2;
    commands = painted.list.size();
    nodes = tree.size();
  }
  const auto ms = [frames](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count() / frames; };
  const double total = ms(build + layout + painting);
  std::printf("%d elements, %zu commands, %d frames\n", nodes, commands, frames);
  std::printf("per frame: build %.3f ms, layout %.3f ms, paint %.3f ms: %.1f frames/s\n", ms(build), ms(layout),
              ms(painting), 1000 / total);
  return 0;
}
