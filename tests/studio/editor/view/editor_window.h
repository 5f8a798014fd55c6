#pragma once

#include <optional>
#include <string>

#include "studio/editor/view/canvas_paint.h"
#include "studio/editor/view/editor_panels.h"
#include "studio/editor/view/editor_toolbar.h"
#include "studio/editor/view/toolbar_geometry.h"
#include "studio/editor/view/window_host.h"
#include "ui/view/view_registry.h"
#include "ui/view/window_core.h"

namespace nesk::studio::editor {

// The editor's window above its canvas: the layers render_editor puts there (toolbar, text bar or
// tool options, status line), without handlers. Its host opens real text fields for the text bar.
class EditorWindow {
 public:
  EditorWindow(Editor& editor, float scale, ui::TextMeasurer& measurer)
      : editor_(editor),
        scale_(scale),
        host_(WindowEditorHost::Services{nullptr, &views_, &measurer, nullptr, nullptr, {}, {}}),
        window_([this](ui::RenderContext& cx) { return root(cx); }, measurer,
                {ui::Font{"Manrope", 14, 400}, ui::rgb(0xFFFFFF), ui::TextWrap::Wrap}, globals_) {
    if (editor.capture.image) *backdrop_ = ui::GlassBackdrop{editor.capture.image, 0, 0, ui::new_image_id()};
    window_.resize(logical_size(), scale);
  }

  // The canvas alone, or with the layers above it.
  ui::DisplayList render(bool toolbar) {
    toolbar_ = toolbar;
    window_.request_frame();
    return window_.render();
  }
  ui::Size logical_size() const {
    return {static_cast<float>(editor_.capture.size.width) / scale_, static_cast<float>(editor_.capture.size.height) / scale_};
  }
  // The laid-out box of an element, or none when it is absent.
  std::optional<ui::Rect> bounds(const std::string& id) const {
    const int node = window_.frame()->tree.find(id);
    if (node < 0) return std::nullopt;
    return window_.frame()->tree.node(node).bounds;
  }
  const ui::ElementTree& tree() const { return window_.frame()->tree; }
  // Frames and the toolbar's motion run on this clock from now on.
  void use_clock(const ui::Clock& clock) { window_.use_clock(clock); }
  // The window's own host, whose field the text bar shows.
  WindowEditorHost& host() { return host_; }

 private:
  ui::Element root(ui::RenderContext& cx) {
    Editor& e = editor_;
    ui::Element root = ui::div().size_full().font_family("Manrope").text_colour(design::surface_palette(e.palette).text);
    root = std::move(root).child(ui::div().absolute().left(ui::px(0)).top(ui::px(0)).size_full().on_paint(
        [frame = canvas_frame(e, scale_)](const ui::Rect&, ui::DisplayList& list, ui::FrameContext&) { paint_canvas(frame, list); }));
    if (!toolbar_) return root;
    const ToolbarGeometry g = toolbar_geometry(e, scale_);
    const EditorAct act = [](std::function<void(Editor&)>) {};
    root = std::move(root).child(editor_toolbar(e, g, backdrop_, cx, act));
    if (auto bar = editor_bar(e, g, host_, backdrop_, cx, act)) root = std::move(root).child(std::move(*bar));
    if (auto status = status_line(e, g)) root = std::move(root).child(std::move(*status));
    return root;
  }

  Editor& editor_;
  float scale_;
  bool toolbar_ = true;
  ui::Globals globals_;
  ui::ViewRegistry views_;
  WindowEditorHost host_;
  design::BackdropCell backdrop_ = std::make_shared<std::optional<ui::GlassBackdrop>>();
  ui::WindowCore window_;
};

}  // namespace nesk::studio::editor
