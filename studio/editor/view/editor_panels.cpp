/*
 * Builds the floating pieces drawn around the toolbar: the status pill, the size label beside the
 * highlighted rectangle, and the bar below the toolbar that holds either the open text field or
 * the tool options. Each function reads the Editor and returns an element, or nullopt when the
 * piece is hidden, so the caller can leave it out. Buttons do not change the editor themselves;
 * each click hands a change to `act`. Capture coordinates are physical pixels and are divided by
 * the scale to get layout pixels.
 */
#include "studio/editor/view/editor_panels.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "studio/design/buttons.h"
#include "studio/design/swatch.h"
#include "studio/editor/editor_commands.h"
#include "studio/editor/input/desktop_lookup.h"
#include "studio/editor/text_entry.h"
#include "studio/editor/view/icons.h"
#include "ui/text/text_input_element.h"

namespace nesk::studio::editor {
namespace {

// Packs the channels as 0xRRGGBB; for example {255, 128, 0} becomes 0xFF8000.
std::uint32_t packed(core::Rgb c) { return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b; }

// Layout width of the whole desktop: a 3840 px capture at scale 2 gives 1920.
float desktop_width(const Editor& e, float s) { return static_cast<float>(e.capture.size.width) / s; }

// Shows the selected annotation's kind, size and colour when there is one, otherwise the current
// tool with its stored size and the current ink, so the buttons always reflect what a change would
// touch.
ui::Element tool_options(Editor& e, ui::RenderContext& cx, const design::Palette& sp, const EditorAct& act) {
  core::Tool kind = e.tool;
  float size = e.sizes[static_cast<std::size_t>(e.tool)];
  core::Rgb colour = e.ink;
  // The index is checked against the list, so a selection left pointing past the end falls back to
  // the current tool instead of reading out of range.
  if (e.document && e.selection && *e.selection < e.document->annotations.size()) {
    const core::Annotation& a = e.document->annotations[*e.selection];
    kind = a.kind;
    size = a.size;
    colour = a.color;
  }
  ui::Element row = ui::div().flex_row().items_center().gap(5);
  // Select has nothing to style, so only a hint is shown.
  if (kind == core::Tool::Select) {
    return std::move(row).child(ui::div().padding_x(7).text_size(12).child(tr(e, "Выберите пометку на снимке", "Select an annotation")));
  }
  // Blur and Pixelate get no colour swatches, only the size controls.
  if (kind != core::Tool::Blur && kind != core::Tool::Pixelate) {
    for (std::size_t i = 0; i < INK_SWATCHES.size(); ++i) {
      const core::Rgb ink = INK_SWATCHES[i];
      // The swatch index is part of the id, which keeps the ids distinct; the swatch equal to the
      // shown colour is drawn as chosen.
      row = std::move(row).child(design::color_swatch(ui::ElementId("ink-color", i), packed(ink), ink == colour, 22, sp.accent)
                                     .on_click([act, ink](const ui::ClickEvent&, ui::EventContext&) {
                                       // The swatches pass a colour with a size step of 0; the
                                       // minus and plus buttons pass no colour with steps of -1
                                       // and +1.
                                       act([ink](Editor& ed) { adjust_style(ed, ink, 0); });
                                     }));
    }
    row = std::move(row).child(design::separator(sp.text));
  }
  return std::move(row)
      .child(design::text_button(cx, "less", "\xE2\x88\x92", false, sp).on_click([act](const ui::ClickEvent&, ui::EventContext&) {
        act([](Editor& ed) { adjust_style(ed, std::nullopt, -1); });
      }))
      .child(ui::div().text_size(12).child(std::to_string(std::lround(size)) + " px"))
      .child(design::text_button(cx, "more", "+", false, sp).on_click([act](const ui::ClickEvent&, ui::EventContext&) {
        act([](Editor& ed) { adjust_style(ed, std::nullopt, 1); });
      }));
}

}  // namespace

// The toast wins at every stage. While editing, nothing else is shown. In the overlay, the hint
// follows the capture mode, and the default branch covers region capture and any other mode.
std::optional<std::string> status_text(const Editor& e) {
  if (e.toast) return *e.toast;
  if (e.stage() == EditorStage::Editing) return std::nullopt;
  switch (e.capture_mode) {
    case core::CaptureMode::Screen: return tr(e, "Нажмите на монитор", "Click a display");
    case core::CaptureMode::Window: return tr(e, "Нажмите на окно", "Click a window");
    default: return tr(e, "Потяните, чтобы выделить область", "Drag to select a region");
  }
}

// Returns nothing when status_text has nothing to say, so the pill is only built when a message or
// hint exists.
std::optional<ui::Element> status_line(const Editor& e, const ToolbarGeometry& g) {
  const std::optional<std::string> text = status_text(e);
  if (!text) return std::nullopt;
  ui::Hsla bg = ui::rgba(0x12212DEC);
  // The row is 31 px tall, and its bottom sits 23 px above the monitor's bottom edge: with a
  // monitor bottom of 1080 the top is 1026. The pill is centred across the monitor's available
  // width.
  return ui::div()
      .id("status-line")
      .absolute()
      .left(ui::px(g.monitor_left))
      // The bottom of the toolbar's monitor, not of the whole desktop: monitors may differ in height.
      .top(ui::px(g.monitor_bottom - 23 - 31))
      .h(31)
      .w(g.available_width)
      .flex_row()
      .justify_center()
      .items_center()
      .child(ui::div()
                 .id("status")
                 .rounded(9999)
                 .padding(ui::Edges{7, 16, 7, 16})
                 .bg(bg)
                 .text_colour(ui::rgb(0xF0F7FB))
                 .text_size(13)
                 .child(*text));
}

// Returns nothing when there is no highlighted rectangle or it is empty. When picking windows in
// the overlay, it also returns nothing unless a window lies under the pointer.
std::optional<ui::Element> size_label(const Editor& e, float s) {
  const std::optional<core::IntRect> r = highlight_rect(e);
  if (!r || core::rect_is_empty(*r)) return std::nullopt;
  std::string text = std::to_string(r->width) + " \xC3\x97 " + std::to_string(r->height);
  if (e.stage() == EditorStage::Overlay && e.capture_mode == core::CaptureMode::Window) {
    const WindowInfo* hit = window_at(e.capture, e.pointer);
    if (hit == nullptr) return std::nullopt;
    text = hit->title + "  \xC2\xB7  " + std::to_string(r->width) + " \xC3\x97 " + std::to_string(r->height);
  }
  const float dh = static_cast<float>(e.capture.size.height) / s;
  const float y = static_cast<float>(r->y) / s;
  // The label normally goes 27 px above the rectangle. If the rectangle's top is within 31 px of
  // the desktop top, the label moves 5 px below the rectangle instead, and it is held at least 24
  // px above the desktop bottom. For example, with y 20, a bottom edge of 220, scale 1 and a
  // height of 1080, the top is min(225, 1056) = 225.
  const float top = y > 31 ? y - 27 : std::min(static_cast<float>(core::rect_bottom(*r)) / s + 5, dh - 24);
  // The label's left edge is kept between 4 and 115 px short of the desktop's right edge. The max
  // keeps the upper bound no lower than the lower bound on a very narrow desktop, which std::clamp
  // requires.
  const float left = std::clamp(static_cast<float>(r->x) / s, 4.0f, std::max(desktop_width(e, s) - 115, 4.0f));
  return ui::div()
      .id("size-label")
      .absolute()
      .left(ui::px(left))
      .top(ui::px(top))
      .rounded(9999)
      .padding(ui::Edges{2, 8, 2, 8})
      .bg(ui::rgba(0x13202BDF))
      .text_colour(ui::rgb(0xF2F7FA))
      .text_size(11)
      .child(std::move(text));
}

// An open text entry takes priority over the tool options. The options bar only appears while
// editing and while options_open is set.
std::optional<ui::Element> editor_bar(Editor& e, const ToolbarGeometry& g, WindowEditorHost& host,
                                      design::BackdropCell backdrop, ui::RenderContext& cx, const EditorAct& act) {
  const design::Palette sp = design::surface_palette(e.palette);
  const float dw = desktop_width(e, g.scale);
  if (e.text_edit && host.field()) {
    // The left edge is min(g.left + 10, dw - 330), and never below 0, so the 316 px bar stays on
    // the desktop: with dw 1920 and g.left 1700 the bar starts at 1590.
    return design::capsule(sp, 19, std::nullopt, std::move(backdrop))
        .id("text-bar")
        .absolute()
        .left(ui::px(std::min(g.left + 10, std::max(dw - 330, 0.0f))))
        .top(ui::px(g.top + g.height + 6))
        .w(316)
        .padding(6)
        .flex_row()
        .items_center()
        .block_pointer()
        .child(ui::div().grow(1).shrink(1).basis(ui::px(0)).min_w(ui::px(0)).child(
            ui::text_input(*host.field(), cx, e.palette.dark ? ui::Appearance::Dark : ui::Appearance::Light)
                .id("text-field")
                .w(ui::percent(100))))
        .child(design::icon_button(cx, "apply-text", tr(e, "Применить", "Apply"), icons::DONE, false, true, sp)
                   .on_click([act](const ui::ClickEvent&, ui::EventContext&) { act([](Editor& ed) { commit_text(ed); }); }));
  }
  // Outside editing, or with the options closed, no bar is shown.
  if (e.stage() != EditorStage::Editing || !e.options_open) return std::nullopt;
  ui::Element box = design::capsule(sp, 20, std::nullopt, std::move(backdrop))
                        .id("tool-options")
                        .padding(ui::Edges{5, 9, 5, 9})
                        .block_pointer()
                        .child(tool_options(e, cx, sp, act));
  // With motion enabled, the box fades from 0.3 to full opacity and slides from 2 px up to its
  // place over 140 ms. With motion at 0 it appears at once.
  if (e.palette.motion > 0) {
    const ui::AnimationSample a = cx.animation("tool-options-in", ui::Animation{std::chrono::milliseconds(140),
                                                                                 ui::CubicBezier{0.25f, 0.1f, 0.25f, 1.0f}});
    box = std::move(box).opacity(0.3f + 0.7f * a.eased).top(ui::px(-2 * (1 - a.eased)));
  }
  // The outer div holds the position, so the animated top offset above stays relative to it.
  return ui::div()
      .absolute()
      .left(ui::px(std::min(g.left + 20, std::max(dw - 330, 0.0f))))
      .top(ui::px(g.top + g.height + 7))
      .child(std::move(box));
}

}  // namespace nesk::studio::editor
