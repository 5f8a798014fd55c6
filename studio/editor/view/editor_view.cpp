/*
 * Creates the capture window's view. editor_root builds an EditorScreen inside a ui::View, lets
 * the host trigger redraws, makes the Editor and attaches it to the host. It also fills the glass
 * backdrop from the captured image, starts the observers and returns the render closure. Each
 * frame refreshes the overlay tiles, replaces the loupe image id, paints the canvas and wires
 * pointer and key handlers before the layers are added. Handlers reach the editor through a weak
 * handle to the view instead of holding the view.
 */
#include "studio/editor/view/editor_view.h"

#include <memory>

#include "core/capture_mode.h"
#include "core/data_dir.h"
#include "studio/design/palette.h"
#include "studio/editor/input/key_input.h"
#include "studio/editor/input/pointer_input.h"
#include "studio/editor/view/canvas_paint.h"
#include "studio/editor/view/editor_observers.h"
#include "studio/editor/view/editor_layers.h"
#include "studio/editor/view/overlay_refresh.h"
#include "studio/editor/view/window_host.h"
#include "ui/image/pixel_image.h"

namespace nesk::studio::editor {
namespace {

// The view's state: the host first, so that it outlives the editor that refers to it.
struct EditorScreen {
  // The host is built from the services and comes before the editor, which receives a reference to
  // it.
  explicit EditorScreen(WindowEditorHost::Services services) : host(std::move(services)) {}
  WindowEditorHost host;
  // Held by pointer so it can be created after the host exists and then attached to it.
  std::unique_ptr<Editor> editor;
  OverlayScratch scratch;
  // 0 means no loupe image is held; otherwise the id is released at the start of the next frame.
  std::uint64_t loupe_id = 0;
  // A shared cell that editor_root fills only when the capture has an image.
  design::BackdropCell backdrop = std::make_shared<std::optional<ui::GlassBackdrop>>();
};

// Copies the key, the Control, Shift and Alt states and the repeat flag, in that order.
KeyPress key_press(const ui::KeyDownEvent& e) {
  return {e.key, e.modifiers.control, e.modifiers.shift, e.modifiers.alt, e.repeat};
}

}  // namespace

ui::WindowCore::RenderRoot editor_root(ui::win32::Application& app, ui::win32::Window& window, DesktopCapture capture,
                                       core::Settings settings, std::function<void()> close) {
  // The window, the app's views, text, background and foreground services and the closing
  // callback; the last member is left default.
  WindowEditorHost::Services services{&window, &app.views(), &app.text(), &app.background(), &app.foreground(),
                                      std::move(close), {}};
  auto view = ui::View<EditorScreen>::make(app.views(), std::move(services));
  window.watch(view.id());
  // The palette is resolved for this view's id, the same id the observers use to rebuild it.
  const design::Palette palette = design::resolve_palette(settings, app.globals(), view.id());
  const core::CaptureMode mode = core::load_capture_mode(core::data_dir());
  // The redraw holds only a weak handle and notifies the view, so the host can ask for a frame
  // without keeping the view alive.
  view->host.set_redraw([weak = view.downgrade()] { (void)weak.update([](EditorScreen&, const ui::ViewContext& cx) { cx.notify(); }); });
  view->editor = std::make_unique<Editor>(std::move(capture), std::move(settings), core::data_dir(), palette, window.scale(),
                                          mode, view->host, std::chrono::steady_clock::now());
  // The host keeps a raw pointer to the editor, which the screen owns through its unique_ptr.
  view->host.attach(view->editor.get());
  if (view->editor->capture.image) {
    *view->backdrop = ui::GlassBackdrop{view->editor->capture.image, 0, 0, ui::new_image_id()};
  }
  // The render closure keeps a raw window pointer to release images, so the window must outlive
  // the closure.
  ui::win32::Window* win = &window;
  // Kept with the view: the palette follows the accent and the appearance, and a gesture ends
  // when the window loses activation.
  const EditorUpdate update = [weak = view.downgrade()](const std::function<bool(Editor&)>& change) {
    (void)weak.update([&](EditorScreen& s, const ui::ViewContext& vc) {
      // Notifies only when the change reports that a new render is needed.
      if (change(*s.editor)) vc.notify();
    });
  };
  // Kept in a shared_ptr captured by the render closure, so the subscriptions last as long as the
  // closure.
  auto observers =
      std::make_shared<EditorObservers>(observe_editor_surroundings(app.globals(), window.lifecycle(), update, view.id()));

  return [view, win, observers](ui::RenderContext& cx) -> ui::Element {
    EditorScreen& screen = *view;
    Editor& e = *screen.editor;
    const float s = cx.scale();
    // The scale is refreshed every frame, so a move to a monitor with a different scale is picked
    // up.
    e.scale = s;
    // Released within the frame: the last frame's loupe and replaced overlay tiles.
    const auto release = [win](std::uint64_t id) { win->release_image(id); };
    // Tiles touched by the dirty area are rebuilt, and the ones they replace are released through
    // `release`, before overlay_refreshed runs.
    refresh_overlay_tiles(e, screen.scratch, release);
    overlay_refreshed(e);
    // std::exchange releases last frame's loupe and resets the id to 0 in one step.
    if (screen.loupe_id != 0) release(std::exchange(screen.loupe_id, 0));
    CanvasFrame frame = canvas_frame(e, s);
    // A new id is taken only when this frame shows a loupe, and it is stored so the next frame
    // releases it.
    if (frame.loupe) frame.loupe_id = screen.loupe_id = ui::new_image_id();
    const auto weak = view.downgrade();
    // Always notifies after the change, unlike `with` below, which leaves redrawing to the input
    // handlers.
    const EditorAct act = [weak](std::function<void(Editor&)> change) {
      (void)weak.update([&](EditorScreen& sc, const ui::ViewContext& vc) {
        change(*sc.editor);
        vc.notify();
      });
    };
    // Adapts an editor handler into an event callback that runs it on the live editor with the
    // event arguments.
    const auto with = [weak](auto f) {
      return [weak, f](auto&&... args) {
        (void)weak.update([&](EditorScreen& sc, const ui::ViewContext&) { f(*sc.editor, args...); });
      };
    };
    // The crosshair shows in the overlay and for every tool except Select.
    const bool crosshair = e.stage() == EditorStage::Overlay || e.tool != core::Tool::Select;

    ui::Element canvas =
        ui::div()
            .absolute()
            .left(ui::px(0))
            .top(ui::px(0))
            .w(ui::percent(100))
            .h(ui::percent(100))
            .cursor(crosshair ? ui::Cursor::Crosshair : ui::Cursor::Arrow)
            .on_mouse_down(ui::MouseButton::Left, ui::Phase::Bubble,
                           with([s](Editor& ed, const ui::PointerEvent& p, ui::EventContext&) {
                             // Layout coordinates times the scale give physical pixels: (100, 50)
                             // at scale 1.5 becomes (150, 75).
                             on_pointer_down(ed, PointerDown{{p.position.x * s, p.position.y * s}, p.button, p.click_count,
                                                             p.modifiers});
                           }))
            .child(ui::div().size_full().on_paint(
                [frame = std::move(frame)](const ui::Rect&, ui::DisplayList& list, ui::FrameContext&) { paint_canvas(frame, list); }));

    ui::Element root =
        ui::div()
            .size_full()
            .bg(ui::rgb(0x121A22))
            .font_family("Manrope")
            .text_colour(design::surface_palette(e.palette).text)
            .track_focus(screen.host.canvas_focus())
            .on_key_down(ui::Phase::Capture,
                         with([](Editor& ed, const ui::KeyDownEvent& k, ui::EventContext& c) {
                           // Escape is handled in the capture phase, so on_escape sees it before
                           // descendants such as the text field; propagation then stops.
                           if (k.key != "escape") return;
                           on_escape(ed, key_press(k));
                           c.stop_propagation();
                         }))
            .on_modifiers_changed(with([](Editor& ed, const ui::ModifiersChangedEvent& m) { on_modifiers(ed, m.modifiers); }))
            .on_key_down(ui::Phase::Bubble, with([](Editor& ed, const ui::KeyDownEvent& k, ui::EventContext& c) {
                           // Other keys stop propagation only when on_key_down reports them
                           // handled.
                           if (on_key_down(ed, key_press(k))) c.stop_propagation();
                         }))
            .on_mouse_move(ui::Phase::Capture, ui::Reach::Anywhere,
                           with([s](Editor& ed, const ui::PointerEvent& p, ui::EventContext&) {
                             // Moves are taken in the capture phase from anywhere, so a drag keeps
                             // updating when the pointer leaves the canvas.
                             on_pointer_move(ed, PointerMove{{p.position.x * s, p.position.y * s}, p.left_held, p.modifiers});
                           }))
            .on_mouse_up(ui::MouseButton::Left, ui::Phase::Capture, ui::Reach::Anywhere,
                         with([s](Editor& ed, const ui::PointerEvent& p, ui::EventContext& c) {
                           // With no gesture running, the release is left to other handlers;
                           // otherwise the gesture ends here and propagation stops.
                           if (std::holds_alternative<gesture::Idle>(ed.gesture)) return;
                           on_pointer_up(ed, PointerUp{{p.position.x * s, p.position.y * s}, p.modifiers});
                           c.stop_propagation();
                         }))
            .child(std::move(canvas));
    // The toolbar, bars, status line and label are stacked above the canvas by with_editor_layers,
    // with `act` for their buttons.
    return with_editor_layers(std::move(root), e, screen.host, screen.backdrop, cx, act);
  };
}

}  // namespace nesk::studio::editor
