// The tray panel's home page with ten recent screenshots (1920 × 1080, half PNG, half JPEG):
// from building the page until every thumbnail is painted into an offscreen target, against
// decoding the same thumbnails alone with the same decoder, on one thread and on two (the page
// decodes two at a time). Medians over the runs, and the page's time over each.
// Usage: wine home_bench.exe [runs]

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "core/export/image_file.h"
#include "studio/design/palette.h"
#include "studio/design/silk/embedded_images.h"
#include "studio/panel/home/home_view.h"
#include "studio/panel/home/thumbnail_decode.h"
#include "studio/panel/home/thumbnail_jobs.h"
#include "timing.h"
#include "ui/view/background_pool.h"
#include "ui/view/signal_channel.h"
#include "ui/view/window_core.h"
#include "ui/win32/direct2d_factory.h"
#include "ui/win32/offscreen_target.h"
#include "ui/win32/renderer.h"
#include "ui/win32/text_system.h"

namespace {

using namespace nesk;
namespace panel = nesk::studio::panel;

// Device pixels per logical pixel for the panel: the thumbnail box, the window and the target all
// use it.
constexpr float kScale = 1.25f;
constexpr ui::Size kPanel{365, 436};
constexpr int kFiles = 10;

// A desktop-like picture: soft gradients with a few flat windows on them.
core::Bitmap screenshot(int seed) {
  // Every byte starts at 255 and only channels 0 to 2 are overwritten, so each pixel stays opaque.
  core::Bitmap b{1920, 1080, std::vector<std::uint8_t>(std::size_t{1920} * 1080 * 4, 255)};
  for (std::uint32_t y = 0; y < b.height; ++y) {
    for (std::uint32_t x = 0; x < b.width; ++x) {
      std::uint8_t* p = &b.pixels[(std::size_t{y} * b.width + x) * 4];
      // Blocks of 320 x 270 form a diagonal pattern, and the seed shifts it. Example: for seed 0
      // the block at (0, 0) sums to 0 and is flat, while for seed 1 it is a gradient.
      const bool window = ((x / 320 + y / 270 + static_cast<std::uint32_t>(seed)) % 3) == 0;
      p[0] = window ? 240 : static_cast<std::uint8_t>(x * 255 / b.width);
      p[1] = window ? 242 : static_cast<std::uint8_t>(y * 255 / b.height);
      // The third channel wraps modulo 256, so its gradient repeats across the picture.
      p[2] = window ? 245 : static_cast<std::uint8_t>((x + y + static_cast<std::uint32_t>(seed) * 40) % 256);
    }
  }
  return b;
}

void fail(const char* what, const core::Error& error) {
  std::fprintf(stderr, "home_bench: %s: %s\n", what, error.full_text().c_str());
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 9;
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::filesystem::path folder = std::filesystem::path(temp) / (L"nesk-home-bench-" + std::to_wstring(GetCurrentProcessId()));
  std::filesystem::create_directories(folder);
  std::vector<std::filesystem::path> recent;
  core::Settings settings = core::default_settings();
  // One settings value is used for writing the files, resolving the palette and building the home
  // state. The language is fixed so text layout is the same on every run.
  settings.language = core::Language::En;
  for (int i = 0; i < kFiles; ++i) {
    // Even indices are written as PNG and odd ones as JPEG, and the extension on the next line
    // matches.
    settings.format = i % 2 ? core::ImageFormat::Jpeg : core::ImageFormat::Png;
    recent.push_back(folder / (L"shot-" + std::to_wstring(i) + (i % 2 ? L".jpg" : L".png")));
    if (auto written = core::write_image_file(recent.back(), true, screenshot(i), settings); !written) {
      fail("writing the pictures", written.error());
    }
  }

  auto factory = ui::win32::create_direct2d_factory();
  auto text = ui::win32::TextSystem::create();
  if (!factory) fail("Direct2D", factory.error());
  if (!text) fail("text", text.error());
  auto device = ui::win32::OffscreenTarget::create_device();
  if (!device) fail("device", device.error());
  // 457 x 545 is kPanel at kScale: 365 x 1.25 = 456.25, rounded up, and 436 x 1.25 = 545.
  auto target = ui::win32::OffscreenTarget::create(factory.value().get(), device.value().get(), 457, 545);
  if (!target) fail("target", target.error());
  ui::win32::Renderer renderer(factory.value(), *text.value());
  // The thumbnail size at kScale, used by both the direct decodes and the page, so both do the
  // same work.
  const ui::ImagePixelSize box = panel::thumbnail_pixels(kScale);

  // Decodes every step-th file from first. (0, 1) covers all ten, while (0, 2) and (1, 2) split
  // them into even and odd indices, which here means the PNGs on one thread and the JPEGs on the
  // other.
  const auto decode_all = [&](std::size_t first, std::size_t step) {
    for (std::size_t i = first; i < recent.size(); i += step) {
      // The decoded thumbnail is thrown away; only a failure matters.
      if (auto thumb = panel::decode_thumbnail(recent[i], box); !thumb) fail("decoding", thumb.error());
    }
  };
  const double one_thread = bench::median_seconds(runs, [&] { decode_all(0, 1); });
  const double two_threads = bench::median_seconds(runs, [&] {
    // The thread is started and joined inside the timed call, so its creation cost is counted.
    std::thread other([&] { decode_all(1, 2); });
    decode_all(0, 2);
    other.join();
  });

  ui::SignalChannel woken;
  // Finished background work wakes the channel, so the wait in the page loop returns as soon as
  // something can be run.
  ui::ForegroundExecutor executor([&] { woken.signal(); });
  ui::BackgroundPool pool(ui::background_thread_count(std::thread::hardware_concurrency()));
  ui::Globals globals;
  const std::shared_ptr<const ui::PixelImage> logo = studio::design::brand_image();
  const studio::design::Palette palette = studio::design::resolve_palette(settings, globals, 1);
  const panel::HomeState state{settings, recent, false, std::nullopt, false, logo};
  const panel::HomeHandlers handlers{};
  // Each run makes a fresh Thumbnails and WindowCore, so no decoded thumbnail carries over from
  // the run before.
  const auto page = [&] {
    int decoded = 0;
    const std::shared_ptr<panel::Thumbnails> thumbnails =
        panel::Thumbnails::create(panel::thumbnails_on_pool(pool, executor), [&] { ++decoded; });
    ui::WindowCore window(
        [&](ui::RenderContext& cx) { return panel::render_home(cx, palette, state, *thumbnails, handlers); },
        *text.value(), {ui::Font{"Manrope", 14, 400}, palette.text, ui::TextWrap::Wrap}, globals);
    window.resize(kPanel, kScale);
    window.render();
    // A wait that times out simply waits again. When woken, run_pending runs the posted work on
    // this thread, which is where decoded is incremented.
    while (decoded < kFiles) {
      if (woken.wait_for(std::chrono::seconds(10))) executor.run_pending();
    }
    ui::win32::TargetBitmaps bitmaps;
    // This second render is the one that holds the decoded thumbnails, and it is the one painted.
    const ui::DisplayList& list = window.render();
    if (auto drawn = renderer.render(target.value().target(), bitmaps, list, kScale, ui::Rgba{1, 1, 1, 1}); !drawn) {
      fail("painting", drawn.error());
    }
    (void)target.value().read_pixels();
  };
  page();  // warms the text formats and the device up
  const double page_seconds = bench::median_seconds(runs, page);

  std::printf("home page, %d thumbnails of 1920x1080 at %ux%u px, median of %d runs\n", kFiles, box.width, box.height,
              runs);
  std::printf("  decode alone, one thread:   %8.1f ms\n", one_thread * 1000);
  std::printf("  decode alone, two threads:  %8.1f ms\n", two_threads * 1000);
  // Ratios above 1 show how much the page adds to decoding alone.
  std::printf("  page until painted:         %8.1f ms  (x%.2f of one thread, x%.2f of two)\n", page_seconds * 1000,
              page_seconds / one_thread, page_seconds / two_threads);
  std::filesystem::remove_all(folder);
  return 0;
}
