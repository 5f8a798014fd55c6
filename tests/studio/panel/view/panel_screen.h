#pragma once

#include <memory>
#include <string>

#include "fake_clock.h"
#include "fake_windows_look.h"
#include "recording_panel_host.h"
#include "render.h"
#include "studio/design/silk/embedded_images.h"
#include "studio/panel/home/recording_home_host.h"
#include "studio/panel/panel_view.h"
#include "ui/view/window_core.h"

namespace nesk::studio::panel {

// A panel drawn by its real view in a window core of the panel's size, with the recording
// host resolving the real palette under a fake Windows look. Clicks and keys go through the
// window's dispatcher; every change the elements make is followed by a frame.
struct PanelScreen {
  static constexpr ui::Size kSize{365, 436};

  PanelScreen(core::Settings settings, ui::TextMeasurer& measurer, bool open_settings = true) {
    host.palette_of = [this](const core::Settings& s) { return design::resolve_palette(s, globals, 7, look); };
    look.dark_mode = false;
    panel = std::make_unique<Panel>(PanelStart{std::move(settings), open_settings, false, std::nullopt}, host);
    window = std::make_unique<ui::WindowCore>(
        [this](ui::RenderContext& cx) {
          const PanelAct act = [this](std::function<void(Panel&)> change) {
            change(*panel);
            window->request_frame();
          };
          const PanelTry try_act = [this](std::function<bool(Panel&)> change) {
            if (change(*panel)) window->request_frame();
          };
          const PageViews pages{[&](ui::RenderContext& c) { return panel_home(c, *panel, home, act); },
                                [&](ui::RenderContext& c) { return panel_folder_picker(c, *panel, act, {}); }};
          return render_panel(cx, *panel, focus, act, try_act, backdrop, pages);
        },
        measurer, ui::ResolvedText{ui::Font{"Manrope", 14, 400}, ui::rgb(0), ui::TextWrap::Wrap}, globals);
    window->use_clock(clock);
    window->resize(kSize, 1.25f);
    host.calls.clear();
  }

  // Renders until the page fade and hover fades have settled.
  const ui::DisplayList& settle() {
    for (int i = 0; i < 20; ++i) {
      clock.advance_ms(20);
      window->request_frame();
      window->render();
    }
    window->request_frame();
    return window->render();
  }

  ui::Rect bounds(const std::string& id) const {
    const int node = window->frame()->tree.find(id);
    return node < 0 ? ui::Rect{} : window->frame()->tree.node(node).bounds;
  }
  bool has(const std::string& id) const { return window->frame()->tree.find(id) >= 0; }

  void click(const std::string& id) {
    const ui::Rect b = bounds(id);
    const float x = b.x + b.width / 2, y = b.y + b.height / 2;
    window->pointer(ui::testing::move(x, y));
    window->pointer(ui::testing::down(x, y));
    window->pointer(ui::testing::up(x, y));
    settle();
  }
  void key(std::uint32_t vk, bool shift = false) {
    ui::Modifiers m;
    m.shift = shift;
    window->key_down(vk, m, false);
    settle();
  }
  // The element id text of the focused element, or "" for none or the panel root.
  std::string focused() const {
    const auto& state = window->interaction();
    const ui::ElementTree& tree = window->frame()->tree;
    for (int n = 0; n < static_cast<int>(tree.size()); ++n) {
      const auto& node = tree.node(n);
      if (node.focus_key && state.is_focused(node.focus_key) && node.data->id) return node.data->id->text();
    }
    return "";
  }

  ui::Globals globals;
  design::FakeWindowsLook look;
  RecordingPanelHost host;
  std::unique_ptr<Panel> panel;
  ui::FocusHandle focus;
  design::BackdropCell backdrop = std::make_shared<std::optional<ui::GlassBackdrop>>();
  // The home page with thumbnails that never arrive and its actions recorded.
  HomeParts home{Thumbnails::create([](const ThumbnailKey&, ThumbnailDone) {}, [] {}),
                 std::make_unique<RecordingHomeHost>(), design::brand_image()};
  ui::FakeClock clock;
  std::unique_ptr<ui::WindowCore> window;
};

}  // namespace nesk::studio::panel
