#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fake_clock.h"
#include "fake_text_measurer.h"
#include "render.h"
#include "studio/editor/view/editor_layers.h"
#include "ui/view/view_registry.h"
#include "ui/view/window_core.h"

namespace nesk::studio::editor {

// The capture window's layers over an editor (size label, toolbar, bars, status line), built by
// the view's own function, laid out with the fake text measurer and served input by a window
// core on a clock the test steps. Buttons are clicked by their element ids through the real
// dispatcher; their changes apply to the editor at once, as the view's updates do.
class EditorScreen {
 public:
  explicit EditorScreen(Editor& editor, float scale = 1)
      : editor_(editor),
        window_([this](ui::RenderContext& cx) { return root(cx); }, measurer_, ui::testing::window_text(), globals_) {
    window_.use_clock(clock_);
    window_.resize({static_cast<float>(editor.capture.size.width) / scale, static_cast<float>(editor.capture.size.height) / scale},
                   scale);
  }

  void render() { (void)window_.render(); }
  ui::FakeClock& clock() { return clock_; }
  ui::WindowCore& window() { return window_; }
  const ui::WindowCore& window() const { return window_; }
  // Holds the text field the text bar shows (the editor's own host only records).
  WindowEditorHost& field_host() { return field_host_; }

  // The laid-out box of the element with this id in the last frame, or none.
  std::optional<ui::Rect> bounds(const std::string& id) const {
    const int n = window_.frame()->tree.find(id);
    if (n < 0) return std::nullopt;
    return window_.frame()->tree.node(n).bounds;
  }
  // The texts inside the element, in order; empty when it is absent.
  std::vector<std::string> texts(const std::string& id) const {
    std::vector<std::string> out;
    const ui::ElementTree& tree = window_.frame()->tree;
    const int n = tree.find(id);
    if (n < 0) return out;
    for (int i = n; i < tree.node(n).subtree_end; ++i) {
      if (tree.node(i).is_text()) out.push_back(*tree.node(i).data->text);
    }
    return out;
  }
  // Presses and releases the left button on the middle of the element, after a frame when one
  // is due; false when the element is not there.
  bool click(const std::string& id) {
    if (window_.needs_frame()) render();
    const std::optional<ui::Rect> b = bounds(id);
    if (!b) return false;
    const float x = b->x + b->width / 2, y = b->y + b->height / 2;
    window_.pointer(ui::testing::move(x, y));
    window_.pointer(ui::testing::down(x, y));
    window_.pointer(ui::testing::up(x, y));
    return true;
  }

 private:
  ui::Element root(ui::RenderContext& cx) {
    const EditorAct act = [this](std::function<void(Editor&)> change) {
      change(editor_);
      window_.request_frame();
    };
    return with_editor_layers(ui::div().size_full().font_family("Manrope"), editor_, field_host_, backdrop_, cx, act);
  }

  Editor& editor_;
  ui::FakeClock clock_;
  ui::testing::FakeTextMeasurer measurer_;
  ui::Globals globals_;
  ui::ViewRegistry views_;
  WindowEditorHost field_host_{WindowEditorHost::Services{nullptr, &views_, &measurer_, nullptr, nullptr, {}, {}}};
  design::BackdropCell backdrop_ = std::make_shared<std::optional<ui::GlassBackdrop>>();
  ui::WindowCore window_;
};

}  // namespace nesk::studio::editor
