#include "studio/panel/panel_root.h"

#include <memory>

#include "studio/design/windows_accent/windows_accent.h"
#include "studio/design/silk/embedded_images.h"
#include "studio/panel/home/thumbnail_jobs.h"
#include "studio/panel/panel_act.h"
#include "studio/panel/panel_view.h"
#include "ui/view/view.h"

namespace nesk::studio::panel {
namespace {

// The view's state: the host first, so that it outlives the panel that refers to it.
struct PanelScreen {
  explicit PanelScreen(WindowPanelHost::Services services) : host(std::move(services)) {}
  WindowPanelHost host;
  std::unique_ptr<Panel> panel;
  design::BackdropCell backdrop = std::make_shared<std::optional<ui::GlassBackdrop>>();
  HomeParts home;
  std::vector<ui::Subscription> observers;
};

}  // namespace

ui::WindowCore::RenderRoot panel_root(ui::win32::Application& app, ui::win32::Window& window, PanelStart start,
                                      std::function<void()> close, WindowClosing closing, WindowPanelHost::Hooks hooks) {
  WindowPanelHost::Services services{&window, &app.globals(), &app.foreground(), std::move(close), 0, std::move(hooks)};
  auto view = ui::View<PanelScreen>::make(app.views(), std::move(services));
  window.watch(view.id());
  view->host.set_view_id(view.id());
  view->panel = std::make_unique<Panel>(std::move(start), view->host);
  const auto weak = view.downgrade();
  PanelScreen* screen = view.operator->();
  screen->home.logo = design::brand_image();
  screen->home.host = std::make_unique<WindowHomeHost>(window.native_handle(), closing, [screen](std::optional<std::string> text) {
    screen->panel->status = std::move(text);
  });
  screen->home.thumbnails = Thumbnails::create(thumbnails_on_pool(app.background(), app.foreground()), [weak] {
    (void)weak.update([](PanelScreen&, const ui::ViewContext& cx) { cx.notify(); });
  });
  // Handlers and observers reach the panel while the view lives; observers and pointer moves
  // redraw only when their decision changed something.
  const PanelAct act = [weak](std::function<void(Panel&)> change) {
    (void)weak.update([&](PanelScreen& s, const ui::ViewContext& cx) {
      change(*s.panel);
      cx.notify();
    });
  };
  const PanelTry try_act = [weak](std::function<bool(Panel&)> change) {
    (void)weak.update([&](PanelScreen& s, const ui::ViewContext& cx) {
      if (change(*s.panel)) cx.notify();
    });
  };
  view->observers.push_back(app.globals().observe<design::WindowsAccentColour>(
      [try_act] { try_act([](Panel& p) { return panel_accent_changed(p); }); }));
  view->observers.push_back(window.lifecycle().on_activation(
      [try_act](bool active) { try_act([active](Panel& p) { return panel_deactivated(p, active); }); }));
  view->observers.push_back(window.lifecycle().on_appearance(
      [try_act](ui::Appearance) { try_act([](Panel& p) { return panel_appearance_changed(p); }); }));
  return [view, act, try_act](ui::RenderContext& cx) -> ui::Element {
    PanelScreen& s = *view;
    const PageViews pages{[&](ui::RenderContext& c) { return panel_home(c, *s.panel, s.home, act); }, {}};
    return render_panel(cx, *s.panel, s.host.focus_handle(), act, try_act, s.backdrop, pages);
  };
}

}  // namespace nesk::studio::panel
