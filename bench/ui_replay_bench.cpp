// Frames per second of the Direct2D renderer replaying the display list of ui_frame_bench's
// 500-element scene alone, into an offscreen target: the other half of a window's frame.
// Text is measured and drawn with DirectWrite and the embedded Manrope here. Then a toolbar:
// a rounded capsule whose labelled buttons run past its ends, replayed with its rounded clip
// and with the same clip square, rounds interleaved (medians).
// Usage: wine ui_replay_bench.exe [frames]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/paint/frame.h"
#include "timing.h"
#include "ui/win32/direct2d_factory.h"
#include "ui/win32/layer_masking.h"
#include "ui/win32/offscreen_target.h"
#include "ui/win32/renderer.h"
#include "ui/win32/text_system.h"
#include "ui_bench_scene.h"

using namespace nesk::bench;
namespace win32 = nesk::ui::win32;

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 200;
  auto factory = win32::create_direct2d_factory();
  auto text = win32::TextSystem::create();
  if (!factory || !text) {
    std::fprintf(stderr, "ui_replay_bench: %s\n",
                 (!factory ? factory.error() : text.error()).full_text().c_str());
    return 1;
  }
  auto device = win32::OffscreenTarget::create_device();
  if (!device) {
    std::fprintf(stderr, "ui_replay_bench: %s\n", device.error().full_text().c_str());
    return 1;
  }
  auto target = win32::OffscreenTarget::create(factory.value().get(), device.value().get(), 1280, 800);
  if (!target) {
    std::fprintf(stderr, "ui_replay_bench: %s\n", target.error().full_text().c_str());
    return 1;
  }
  win32::Renderer renderer(factory.value(), *text.value());
  win32::TargetBitmaps bitmaps;

  using Clock = std::chrono::steady_clock;
  const ResolvedText window_text{Font{"Manrope", 13, 400}, rgb(0xFFFFFF), TextWrap::Wrap};
  const auto t0 = Clock::now();
  const Frame frame = render_frame(scene(1), InteractionState{}, {1280, 800}, *text.value(), window_text);
  const auto t1 = Clock::now();

  // The first replay warms the text formats and the device up and is not counted.
  if (auto drawn = renderer.render(target.value().target(), bitmaps, frame.painted.list, 1, Rgba{0, 0, 0, 1}); !drawn) {
    std::fprintf(stderr, "ui_replay_bench: %s\n", drawn.error().full_text().c_str());
    return 1;
  }
  const auto t2 = Clock::now();
  for (int i = 0; i < frames; ++i) {
    (void)renderer.render(target.value().target(), bitmaps, frame.painted.list, 1, Rgba{0, 0, 0, 1});
  }
  // Reading the pixels back waits for the device to finish what was queued.
  const auto pixels = target.value().read_pixels();
  const auto t3 = Clock::now();

  const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  // Where the time goes: the list's text alone, and everything but its text.
  const auto timed_subset = [&](bool text_commands) {
    DisplayList subset;
    for (const DrawCommand& c : frame.painted.list) {
      if (std::holds_alternative<TextCommand>(c) == text_commands) subset.push_back(c);
    }
    const auto start = Clock::now();
    for (int i = 0; i < frames; ++i) (void)renderer.render(target.value().target(), bitmaps, subset, 1, Rgba{0, 0, 0, 1});
    (void)target.value().read_pixels();
    return ms(Clock::now() - start) / frames;
  };
  const double text_only = timed_subset(true);
  const auto layouts_start = Clock::now();
  for (int i = 0; i < frames; ++i) {
    for (const DrawCommand& c : frame.painted.list) {
      if (const auto* t = std::get_if<TextCommand>(&c)) (void)text.value()->layout(t->text, t->font, t->wrap, t->bounds.width);
    }
  }
  const double layouts_only = ms(Clock::now() - layouts_start) / frames;
  const double shapes_only = timed_subset(false);
  const double replay = ms(t3 - t2) / frames;
  std::printf("%d elements, %zu commands, %d frames at 1280x800\n", frame.tree.size(),
              frame.painted.list.size(), frames);
  std::printf("one frame built, laid out (DirectWrite) and painted: %.3f ms\n", ms(t1 - t0));
  std::printf("replay alone: %.3f ms per frame: %.1f frames/s%s\n", replay, 1000 / replay,
              pixels ? "" : " (read-back failed)");
  std::printf("of which text %.3f ms (laying it out %.3f ms), everything else %.3f ms\n", text_only, layouts_only,
              shapes_only);

  // The toolbar at scale 1.25 over a plain window.
  Element row = div().flex_row().items_center().gap(2).absolute().left(px(-40)).top(px(0)).h(54);
  for (std::uint64_t b = 0; b < 14; ++b) {
    row = std::move(row).child(div().id(ElementId("tool", b)).h(42).padding_x(10).flex_row().items_center().rounded(21)
                                   .bg(rgb(0x3366FF).opacity(b == 0 ? 0.3f : 0.0f)).child("Tool " + std::to_string(b)));
  }
  Element toolbar = div().size_full().bg(rgb(0x15181B)).text_colour(rgb(0xF2F3F4)).text_size(13).child(
      div().absolute().left(px(200)).top(px(40)).w(700).h(54).rounded(27).bg(rgb(0x2A2F34)).child(
          div().size_full().rounded(27).overflow_hidden().child(std::move(row))));
  const float scale = 1.25f;
  const Frame bar = render_frame(std::move(toolbar), InteractionState{}, {1024, 640}, *text.value(), window_text);
  DisplayList square = bar.painted.list;
  for (DrawCommand& c : square) {
    if (auto* clip = std::get_if<PushClipCommand>(&c)) clip->radii = {};
  }
  const auto replay_ms = [&](const DisplayList& list) {
    return 1e3 * nesk::bench::median_seconds(1, [&] {
      (void)renderer.render(target.value().target(), bitmaps, list, scale, Rgba{0, 0, 0, 1});
      (void)target.value().read_pixels();
    });
  };
  (void)replay_ms(bar.painted.list);
  (void)replay_ms(square);
  std::vector<double> rounded_ms, square_ms;
  for (int i = 0; i < frames; ++i) {
    rounded_ms.push_back(replay_ms(bar.painted.list));
    square_ms.push_back(replay_ms(square));
  }
  const double rounded_median = nesk::bench::median(rounded_ms), square_median = nesk::bench::median(square_ms);
  std::printf("toolbar at 1.25, replayed and read back: rounded clip %.3f ms, square clip %.3f ms, ratio %.2f (%s)\n",
              rounded_median, square_median, rounded_median / square_median,
              win32::layers_mask(target.value().target()) ? "a masking layer" : "a surface laid down through the shape");
  return 0;
}
