/*
 * Builds the toolbar capsule. In the overlay stage it holds the three capture-mode buttons and
 * close. While editing it holds the eleven tool buttons and the options toggle, then undo, redo,
 * copy, save, done and close, on one row or two as the geometry decides. Each frame retargets a
 * motion toward the geometry's width and requests further frames while it moves. The capsule's
 * edges follow that motion while its content stays at the resting layout. Clicks reach the editor
 * through `act`; only close calls the host directly.
 */
#include "studio/editor/view/editor_toolbar.h"

#include <algorithm>
#include <cmath>

#include "core/text_choice.h"
#include "studio/design/buttons.h"
#include "studio/design/icons.h"
#include "studio/design/selection_pill.h"
#include "studio/design/swatch.h"
#include "studio/editor/editor_commands.h"
#include "studio/editor/editor_export.h"
#include "studio/editor/text_entry.h"
#include "studio/editor/view/icons.h"

namespace nesk::studio::editor {
namespace {

using Act = std::function<void(std::function<void(Editor&)>)>;

// A label in both interface languages; core::ui_is_russian picks which one is shown.
struct Names {
  const char* russian;
  const char* english;
};
// Indexed by the capture mode's numeric value, in step with icons::MODES.
constexpr Names MODE_NAMES[] = {{"Область", "Region"}, {"Окно", "Window"}, {"Экран", "Screen"}};
// Indexed by the core::Tool value, in step with icons::TOOLS; there are eleven entries, matching
// the loop bound used for the tool buttons.
constexpr Names TOOL_NAMES[] = {{"Выбор", "Select"},          {"Кисть", "Brush"},       {"Маркер", "Highlighter"},
                                {"Линия", "Line"},            {"Стрелка", "Arrow"},     {"Прямоугольник", "Rectangle"},
                                {"Овал", "Ellipse"},          {"Текст", "Text"},        {"Номер шага", "Step number"},
                                {"Размытие", "Blur"},         {"Пикселизация", "Pixelate"}};

// The handler keeps its own copies of `act` and `change`, so it stays usable after this call
// returns.
ui::Element button(ui::Element b, const Act& act, std::function<void(Editor&)> change) {
  return std::move(b).on_click([act, change](const ui::ClickEvent&, ui::EventContext&) { act(change); });
}

// The actions shown while editing: undo and redo, then copy, save and done. Each one runs through
// `act`, so the editor is notified after it.
ui::Element action_group(Editor& e, ui::RenderContext& cx, const design::Palette& sp, const Act& act) {
  return ui::div()
      .flex_row()
      .items_center()
      .gap(1)
      .child(button(design::icon_button(cx, "undo", tr(e, "Отменить · Ctrl+Z", "Undo · Ctrl+Z"), icons::UNDO, false, false, sp),
                    act, [](Editor& ed) { undo_redo(ed, false); }))
      .child(button(design::icon_button(cx, "redo", tr(e, "Повторить · Ctrl+Y", "Redo · Ctrl+Y"), icons::REDO, false, false, sp),
                    act, [](Editor& ed) { undo_redo(ed, true); }))
      .child(design::separator(sp.text))
      .child(button(design::icon_button(cx, "copy", tr(e, "Копировать · Ctrl+C", "Copy · Ctrl+C"), icons::COPY, false, false, sp),
                    act, [](Editor& ed) {
                      // commit_text runs before the export, so whatever it commits appears in the
                      // copied image.
                      commit_text(ed);
                      // A fresh cache for each click, so nothing is reused between exports; the
                      // flag passed to export_image is false for copy and true for save.
                      ExportCache cache;
                      export_image(ed, false, cache);
                    }))
      .child(button(design::icon_button(cx, "save", tr(e, "Сохранить · Ctrl+S", "Save · Ctrl+S"), icons::SAVE, false, false, sp),
                    act, [](Editor& ed) {
                      // Same order as for copy: commit first, then export with a fresh cache.
                      commit_text(ed);
                      ExportCache cache;
                      export_image(ed, true, cache);
                    }))
      .child(button(design::icon_button(cx, "done", tr(e, "Готово", "Done"), icons::DONE, true, true, sp), act,
                    [](Editor& ed) { finish(ed); }));
}

}  // namespace

// Positions are worked out in physical pixels around the anchor and the geometry's centre, then
// divided by the scale for layout.
ui::Element editor_toolbar(Editor& e, const ToolbarGeometry& g, design::BackdropCell backdrop, ui::RenderContext& cx,
                           Act act) {
  const design::Palette sp = design::surface_palette(e.palette);
  const float s = g.scale;
  const ui::Instant now = cx.now();
  // Retargeting every frame lets a change of width, such as moving from the overlay to editing,
  // start a new animation from the current position.
  design::retarget(e.toolbar_motion, g.width, e.palette.motion, now);
  const design::MotionSample m = design::capsule_motion(e.toolbar_motion, now);
  // Asks for another frame while moving, so the animation advances without any input.
  if (m.moving) cx.request_animation_frame();
  // The animated width never exceeds the available width.
  float wa = std::min(m.position, g.available_width);
  if (std::isnan(wa)) wa = m.position;
  // The secondary value reduces the height while the motion runs.
  const float d = m.secondary;
  const float ax = e.toolbar_anchor.x;
  // The left edge is half the scaled width to the left of the anchor: with ax 960, s 1.5 and wa
  // 400 it is 960 − 300 = 660.
  const float left_a = std::round(ax - s * wa / 2);
  const float top_a = std::round(g.centre - s * (g.height - d) / 2);
  // On one row the radius is half the current height, which gives rounded pill ends; on two rows
  // it is fixed at 24.
  const float radius = g.two_rows ? 24 : (g.rest_height - d) / 2;
  std::optional<ui::Size> paint_size;
  // A paint size is set only while moving: the resting width shifted by how far the animated width
  // still is from its target.
  if (m.moving) paint_size = ui::Size{wa - g.width + g.rest_width, g.rest_height - d};

  const bool editing = e.stage() == EditorStage::Editing;
  const bool russian = core::ui_is_russian(e.settings);
  // The pill highlights the current tool while editing and the capture mode in the overlay; its
  // state lives in the editor, so it lasts from frame to frame.
  ui::Element segments = design::selection_pill(
      e.pill_state, editing ? static_cast<std::size_t>(e.tool) : static_cast<std::size_t>(e.capture_mode), sp);
  if (!editing) {
    // The loop index is cast straight to core::CaptureMode, so modes 0 to 2 must match the order
    // of the names and icons.
    for (std::size_t i = 0; i < 3; ++i) {
      const std::string label = russian ? MODE_NAMES[i].russian : MODE_NAMES[i].english;
      ui::Element b = design::icon_button(cx, ui::ElementId("mode", i), label,
                                          design::svg_icon(icons::MODES[i], design::tool_icon_size(s), sp.text), true, sp)
                          .selected(i == static_cast<std::size_t>(e.capture_mode));
      segments = std::move(segments).child(
          button(std::move(b), act, [i](Editor& ed) { set_capture_mode(ed, static_cast<core::CaptureMode>(i)); }));
    }
  } else {
    // Likewise, index i becomes the core::Tool passed to select_tool and selects the label and the
    // icon.
    for (std::size_t i = 0; i < 11; ++i) {
      const std::string label = russian ? TOOL_NAMES[i].russian : TOOL_NAMES[i].english;
      segments = std::move(segments).child(
          button(design::tool_button(cx, ui::ElementId("tool", i), label, icons::TOOLS[i], false,
                                     i == static_cast<std::size_t>(e.tool), sp, s),
                 act, [i](Editor& ed) { select_tool(ed, static_cast<core::Tool>(i)); }));
    }
    // Toggles the options bar that editor_bar shows; the button appears selected while the bar is
    // open.
    segments = std::move(segments).child(
        button(design::icon_button(cx, "params", tr(e, "Параметры инструмента", "Tool options"), icons::PARAMS, false,
                                   e.options_open, sp),
               act, [](Editor& ed) { ed.options_open = !ed.options_open; }));
  }
  // The handler holds a reference to the editor's host, so that host must outlive the element tree
  // built here.
  ui::Element close = design::icon_button(cx, "close", tr(e, "Закрыть · Esc", "Close · Esc"), icons::CLOSE, false, false, sp)
                          .on_click([&host = e.host](const ui::ClickEvent&, ui::EventContext&) { host.close_window(); });

  // The content is laid out at the resting size, offset by the distance between the resting edge
  // and the animated edge, so it does not shift while the capsule's edges move.
  ui::Element content = ui::div()
                            .absolute()
                            .left(ui::px((g.left_t - left_a) / s))
                            .top(ui::px((g.top_t - top_a) / s))
                            .w(g.rest_width)
                            .h(g.rest_height)
                            .items_center()
                            .justify_center();
  // In the overlay, only the mode switch and close are shown.
  if (!editing) {
    content = std::move(content).flex_row().child(std::move(segments)).child(design::separator(sp.text)).child(std::move(close));
  } else if (!g.two_rows) {
    content = std::move(content)
                  .flex_row()
                  .child(std::move(segments))
                  .child(design::separator(sp.text))
                  .child(action_group(e, cx, sp, act))
                  .child(design::separator(sp.text))
                  .child(std::move(close));
  } else {
    // On two rows, the tools sit above and the actions share the second row with close, with no
    // separator.
    content = std::move(content)
                  .flex_col()
                  .child(std::move(segments))
                  .child(ui::div().flex_row().items_center().child(action_group(e, cx, sp, act)).child(std::move(close)));
  }
  // The clip uses the capsule's radius and hides content beyond the animated edges.
  ui::Element clip = ui::div().w(ui::percent(100)).h(ui::percent(100)).rounded(radius).overflow_hidden().child(
      std::move(content));
  // Width and height are twice the distance from the anchor and the centre to the computed edges,
  // so the capsule stays centred on them while it animates.
  return design::capsule(sp, radius, paint_size, std::move(backdrop))
      .id("capture-toolbar")
      .role(ui::Role::Toolbar)
      .label(tr(e, "Панель инструментов", "Capture toolbar"))
      .absolute()
      .left(ui::px(left_a / s))
      .top(ui::px(top_a / s))
      .w(2 * (ax - left_a) / s)
      .h(2 * (g.centre - top_a) / s)
      .block_pointer()
      .child(std::move(clip));
}

}  // namespace nesk::studio::editor
