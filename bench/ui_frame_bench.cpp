// Frames per second of building, laying out and painting a tree of 500 elements: the work a
// window does per frame before its renderer replays the display list.
// Usage: wine ui_frame_bench.exe [frames]

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "ui/element/element_tree.h"
#include "ui/element/flex_layout.h"
#include "ui/paint/painter.h"
#include "ui_bench_scene.h"

using namespace nesk::bench;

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
    FrameContext frame(Instant{});
    FlexLayout(tree, measurer).run({1280, 800}, frame);
    const auto t2 = Clock::now();
    const PaintedFrame painted = paint(tree, frame);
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
