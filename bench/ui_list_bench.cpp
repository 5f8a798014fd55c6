// The cost of a frame (build, layout, paint) of a folder picker whose list scrolls by one row
// per frame, with 20,000 folders against the same page with 20: a long list builds only the
// rows in view, so the two should cost about the same (at most 1.5 times).
// Usage: wine ui_list_bench.exe [frames]

#include <cstdio>
#include <cstdlib>
#include <string>

#include "timing.h"
#include "ui/element/uniform_list.h"
#include "ui/view/window_core.h"
#include "ui_bench_scene.h"

using namespace nesk::bench;

namespace {

constexpr float kRowHeight = 28;
constexpr Size kWindow{640, 480};
constexpr Point kOverList{200, 200};

Element folder_row(std::size_t i) {
  return div().flex_row().items_center().gap(8).padding_x(10).rounded(6).cursor(Cursor::Hand).tab_stop()
      .hover(StyleRefinement().bg(rgb(0x2A2F34)))
      .child(div().size(16).rounded(3).bg(rgb(0xE8B84A)))
      .child(text("Folder " + std::to_string(i)).grow().text_wrap(TextWrap::Ellipsis))
      .child(text(std::to_string(i % 97) + " items").text_colour(rgb(0x8A9097)));
}

// A path bar, the list of subfolders and the dialog's buttons.
Element picker(std::size_t folders) {
  return div().id("picker").size_full().flex_col().bg(rgb(0x15181B)).text_colour(rgb(0xF2F3F4)).text_size(13)
      .child(div().flex_row().items_center().h(40).padding_x(12).gap(6).border(Edges{0, 0, 1, 0})
                 .border_colour(rgb(0x2A2F34)).child("C:").child("Users").child("Pictures"))
      .child(uniform_list("folders", folders, kRowHeight, folder_row).grow().padding_x(6))
      .child(div().flex_row().justify(Justify::End).items_center().gap(8).h(48).padding_x(12)
                 .child(div().id("cancel").padding_x(14).h(30).rounded(15).bg(rgb(0x202428)).tab_stop()
                            .child("Cancel"))
                 .child(div().id("choose").padding_x(14).h(30).rounded(15).bg(rgb(0x3366FF)).tab_stop()
                            .child("Choose")));
}

struct Run {
  Spread spread;
  int nodes = 0;
  std::size_t commands = 0;
};

Run run(std::size_t folders, int frames) {
  FixedAdvance measurer;
  Globals globals;
  WindowCore window([folders](RenderContext&) { return picker(folders); }, measurer,
                    ResolvedText{Font{"Manrope", 13, 400}, rgb(0xFFFFFF), TextWrap::Wrap}, globals);
  window.resize(kWindow, 1);
  window.render();
  const int list = window.frame()->tree.find("folders");
  // One row down per frame; a list at its end starts over from the top.
  auto frame = [&] {
    const Node& node = window.frame()->tree.node(list);
    window.wheel(kOverList, node.scroll_offset >= node.scroll_max ? -1e9f : kRowHeight);
    window.render();
  };
  for (int i = 0; i < 50; ++i) frame();  // warm caches and allocators
  Run r;
  r.spread = spread_seconds(frames, frame);
  r.nodes = window.frame()->tree.size();
  r.commands = window.frame()->painted.list.size();
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 2000;
  const Run few = run(20, frames);
  const Run many = run(20000, frames);
  const auto report = [](const char* name, const Run& r) {
    std::printf("%-12s %4d elements, %4zu commands: min %.3f ms, median %.3f ms, max %.3f ms\n", name, r.nodes,
                r.commands, r.spread.min * 1e3, r.spread.median * 1e3, r.spread.max * 1e3);
  };
  std::printf("%d frames, one row scrolled per frame\n", frames);
  report("20 rows", few);
  report("20,000 rows", many);
  const double ratio = many.spread.median / few.spread.median;
  std::printf("median ratio %.2f (at most 1.5)\n", ratio);
  return 0;
}
