/*
 * Works out where the editor's toolbar rests this frame. It finds the monitor under the toolbar
 * anchor and converts its width to logical pixels by the scale. From that and the stage it picks
 * one or two rows and a width, then clamps the top into the desktop. The resting rectangle is
 * rounded to whole physical pixels around the anchor.
 */
#include "studio/editor/view/toolbar_geometry.h"

#include <algorithm>
#include <cmath>

#include "core/text_choice.h"
#include "studio/editor/input/desktop_lookup.h"

namespace nesk::studio::editor {

ToolbarGeometry toolbar_geometry(const Editor& editor, float scale) {
  // A zero, negative or non-finite scale falls back to 1, so none of the divisions by s below can
  // divide by zero or spread NaN.
  const float s = scale > 0 && std::isfinite(scale) ? scale : 1;
  const DesktopCapture& capture = editor.capture;
  const core::IntRect monitor = monitor_rect_at(capture, editor.toolbar_anchor);
  const float mw = static_cast<float>(monitor.width) / s;
  ToolbarGeometry g;
  g.scale = s;
  g.available_width = std::max(mw - 16, 180.0f);
  const bool editing = editor.stage() == EditorStage::Editing;
  // Two rows only while editing on a narrow monitor: a 1600-pixel monitor at scale 2 gives 800 -
  // 16 = 784 < 815, so two rows of width min(784, 490) = 490.
  g.two_rows = editing && g.available_width < 815;
  if (!editing) {
    g.width = std::min(g.available_width, core::ui_is_russian(editor.settings) ? 354.0f : 367.0f);
  } else {
    g.width = g.two_rows ? std::min(g.available_width, 490.0f) : 766.0f;
  }
  g.height = g.two_rows ? 94 : 54;
  const float desktop_h = static_cast<float>(capture.size.height) / s;
  // The upper bound is kept at least 4, so std::clamp still gets a valid range on a desktop
  // shorter than the toolbar.
  g.top = std::clamp(editor.toolbar_anchor.y / s, 4.0f, std::max(desktop_h - g.height - 4, 4.0f));
  g.centre = std::round((2 * g.top + g.height) * s) / 2;
  g.left_t = std::round(editor.toolbar_anchor.x - s * g.width / 2);
  g.top_t = std::round(g.centre - s * g.height / 2);
  g.left = g.left_t / s;
  // Twice the distance from the anchor to the rounded left edge, so the resting rectangle stays
  // symmetric about the anchor after rounding.
  g.rest_width = 2 * (editor.toolbar_anchor.x - g.left_t) / s;
  g.rest_height = 2 * (g.centre - g.top_t) / s;
  g.monitor_left = (static_cast<float>(monitor.x) - static_cast<float>(capture.origin.x)) / s;
  g.monitor_bottom =
      (static_cast<float>(monitor.y) + static_cast<float>(monitor.height) - static_cast<float>(capture.origin.y)) / s;
  return g;
}

}  // namespace nesk::studio::editor
