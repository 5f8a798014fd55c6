// Frames per second of a real window that asks for the next frame on every frame, against the
// pace the window keeps to (one frame per WindowCore::FRAME_PERIOD), over a few seconds of
// continuous animation; also how late a 100 ms application timer fires meanwhile.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "timing.h"
#include "ui/element/element.h"
#include "ui/win32/application.h"

using namespace nesk::ui;
using namespace nesk::ui::win32;

// Runs the application until the quit timer set at the end of setup ends it, then reports only
// from what the render and timer callbacks recorded during run.
int main() {
  auto app = Application::create();
  if (!app) {
    std::printf("ui_pacing_bench: %s\n", app.error().full_text().c_str());
    return 1;
  }
  constexpr int kSeconds = 3;
  std::vector<Instant> frames;
  std::vector<double> timer_lateness_ms;
  Instant armed_at;
  Subscription timer;
  Subscription quit;
  // A std::function so the lambda can call itself: each firing records its lateness and re-arms,
  // so the 100 ms timer repeats and armed_at is reset at each arming; a firing at 103 ms records
  // 3.
  std::function<void(Application&)> arm = [&](Application& a) {
    armed_at = std::chrono::steady_clock::now();
    timer = a.after(std::chrono::milliseconds(100), [&] {
      timer_lateness_ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - armed_at).count() - 100);
      arm(a);
    });
  };
  app.value()->run([&](Application& a) {
    WindowOptions options;
    options.title = "nesk pacing bench";
    options.bounds = ScreenRect{100, 100, 400, 300};
    options.title_bar = false;
    const auto opened = a.open_window(options, [&](Window&) -> WindowCore::RenderRoot {
      return [&](RenderContext& cx) {
        // Every render records its time and asks for the next frame, so the window keeps rendering
        // and the frame count shows the pace it actually keeps.
        frames.push_back(cx.now());
        cx.request_animation_frame();
        // The colour alternates with the frame count's parity, so consecutive frames paint
        // something different.
        return div().size_full().bg(frames.size() % 2 ? rgb(0x3366FF) : rgb(0x2255EE));
      };
    });
    if (!opened) {
      a.quit(1);
      return;
    }
    arm(a);
    // Kept in a variable declared before run, so the subscription outlives this setup callback.
    quit = a.after(std::chrono::seconds(kSeconds), [&a] { a.quit(); });
  });
  std::vector<double> intervals_ms;
  // Gaps between consecutive frame times: n frames give n - 1 intervals.
  for (std::size_t i = 1; i < frames.size(); ++i) {
    intervals_ms.push_back(std::chrono::duration<double, std::milli>(frames[i] - frames[i - 1]).count());
  }
  // Frames per second of the target period; a 16 ms period would give 62.5.
  const double pace = 1.0 / std::chrono::duration<double>(WindowCore::FRAME_PERIOD).count();
  // Counted over the nominal kSeconds; 180 frames in 3 s gives 60.0.
  const double rate = frames.size() / double(kSeconds);
  std::printf("ui_pacing_bench: %.1f frames/s against a pace of %.1f (ratio %.2f); frame interval median %.2f ms\n", rate,
              pace, rate / pace, intervals_ms.empty() ? 0.0 : nesk::bench::median(intervals_ms));
  std::printf("ui_pacing_bench: a 100 ms timer fired %zu times in %d s, median %.1f ms late\n", timer_lateness_ms.size(),
              kSeconds, timer_lateness_ms.empty() ? 0.0 : nesk::bench::median(timer_lateness_ms));
  return 0;
}
