// The tray panel's frames: from making the panel to its first frame replayed, and one frame of
// the Appearance section while a slider is dragged (the panel changed, built, laid out and
// painted), beside a replay of that frame's display list by Direct2D into an offscreen target.
// Usage: wine panel_bench.exe [frames]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "studio/panel/panel_view.h"
#include "studio/panel/window_panel_host.h"
#include "timing.h"
#include "ui/view/window_core.h"
#include "ui/win32/direct2d_factory.h"
#include "ui/win32/offscreen_target.h"
#include "ui/win32/renderer.h"
#include "ui/win32/text_system.h"

using namespace nesk;
namespace win32 = nesk::ui::win32;

namespace {

double ms_median(const bench::Spread& spread) { return spread.median * 1000; }

constexpr ui::Size kPanel{365, 436};
constexpr float kScale = 1.25f;

// A panel with its host, drawn by its view in a window core without a window.
struct PanelScene {
  PanelScene(ui::TextMeasurer& text, bool open_settings) : host(win32_services()) {
    core::Settings settings = core::default_settings();
    settings.auto_updates = false;
    settings.language = core::Language::En;
    panel = std::make_unique<studio::panel::Panel>(studio::panel::PanelStart{settings, open_settings, false, std::nullopt},
                                                   host);
    window = std::make_unique<ui::WindowCore>(
        [this](ui::RenderContext& cx) {
          const studio::panel::PanelAct act = [this](std::function<void(studio::panel::Panel&)> change) {
            change(*panel);
            window->request_frame();
          };
          const studio::panel::PanelTry try_act = [this](std::function<bool(studio::panel::Panel&)> change) {
            if (change(*panel)) window->request_frame();
          };
          return studio::panel::render_panel(cx, *panel, host.focus_handle(), act, try_act, backdrop, {});
        },
        text, ui::ResolvedText{ui::Font{"Manrope", 14, 400}, ui::rgb(0), ui::TextWrap::Wrap}, globals);
    window->resize(kPanel, kScale);
  }
  static studio::panel::WindowPanelHost::Services win32_services() { return {}; }

  ui::Globals globals;
  studio::panel::WindowPanelHost host;
  std::unique_ptr<studio::panel::Panel> panel;
  studio::design::BackdropCell backdrop = std::make_shared<std::optional<ui::GlassBackdrop>>();
  std::unique_ptr<ui::WindowCore> window;
};

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 200;
  auto factory = win32::create_direct2d_factory();
  auto text = win32::TextSystem::create();
  auto device = win32::OffscreenTarget::create_device();
  if (!factory || !text || !device) {
    std::fprintf(stderr, "panel_bench: no Direct2D, DirectWrite or Direct3D\n");
    return 1;
  }
  const auto width = static_cast<std::uint32_t>(kPanel.width * kScale), height = static_cast<std::uint32_t>(kPanel.height * kScale);
  auto target = win32::OffscreenTarget::create(factory.value().get(), device.value().get(), width, height);
  if (!target) {
    std::fprintf(stderr, "panel_bench: %s\n", target.error().full_text().c_str());
    return 1;
  }
  win32::Renderer renderer(factory.value(), *text.value());
  win32::TargetBitmaps bitmaps;
  const auto replay = [&](const ui::DisplayList& list) {
    (void)renderer.render(target.value().target(), bitmaps, list, kScale, ui::Rgba{0, 0, 0, 1});
    (void)target.value().read_pixels();  // waits for the device to finish
  };

  // Open to first frame: the panel made (cache, recent list and Run value read), its first frame
  // built, laid out and painted, and replayed onto a fresh target.
  const bench::Spread open = bench::spread_seconds(20, [&] {
    PanelScene scene(*text.value(), true);
    win32::TargetBitmaps fresh;
    (void)renderer.render(target.value().target(), fresh, scene.window->render(), kScale, ui::Rgba{0, 0, 0, 1});
    (void)target.value().read_pixels();
  });

  // A drag over the Optical glass slider: each frame moves the pointer and draws again.
  PanelScene scene(*text.value(), true);
  studio::panel::set_page(*scene.panel, studio::panel::PanelPage::of(studio::panel::SettingsSection::Appearance));
  scene.window->render();
  const ui::Rect track = scene.window->frame()->tree.node(scene.window->frame()->tree.find("glass-1")).bounds;
  const float y = track.y + track.height / 2;
  ui::PointerEvent press;
  press.kind = ui::PointerKind::Down;
  press.position = {track.x + 20, y};
  scene.window->pointer(press);
  replay(scene.window->render());
  int step = 0;
  const bench::Spread drag = bench::spread_seconds(frames, [&] {
    ui::PointerEvent move;
    move.kind = ui::PointerKind::Move;
    move.left_held = true;
    move.position = {track.x + 8 + static_cast<float>(step++ % 100) * (track.width - 16) / 100, y};
    scene.window->pointer(move);
    (void)scene.window->render();
  });
  const ui::DisplayList list = scene.window->render();
  const bench::Spread replayed = bench::spread_seconds(frames, [&] { replay(list); });

  // Where the replay's time goes: the list without one kind of command at a time.
  const auto without = [&](auto kind) {
    using Kind = decltype(kind);
    ui::DisplayList rest;
    for (const ui::DrawCommand& c : list) {
      if (!std::holds_alternative<Kind>(c)) rest.push_back(c);
    }
    return ms_median(bench::spread_seconds(frames, [&] { replay(rest); }));
  };
  const double no_glass = without(ui::GlassCommand{}), no_text = without(ui::TextCommand{}),
               no_images = without(ui::ImageCommand{}), no_shadows = without(ui::ShadowCommand{});

  const auto ms = [](double seconds) { return seconds * 1000; };
  std::printf("panel %gx%g at scale %g, %zu commands in a drag frame, %d frames\n", kPanel.width, kPanel.height, kScale,
              list.size(), frames);
  std::printf("open to first frame (made, built, laid out, painted, replayed): median %.2f ms (%.2f..%.2f)\n",
              ms(open.median), ms(open.min), ms(open.max));
  std::printf("Appearance during a slider drag, frame built, laid out and painted: median %.3f ms (%.3f..%.3f)\n",
              ms(drag.median), ms(drag.min), ms(drag.max));
  std::printf("the same display list replayed by Direct2D: median %.3f ms (%.3f..%.3f)\n", ms(replayed.median),
              ms(replayed.min), ms(replayed.max));
  std::printf("replayed without glass %.3f ms, without text %.3f ms, without images %.3f ms, without shadows %.3f ms\n",
              no_glass, no_text, no_images, no_shadows);
  std::printf("glass at %u%% after the drag\n", static_cast<unsigned>(scene.panel->settings.glass));
  return 0;
}
