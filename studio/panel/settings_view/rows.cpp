/*
 * Builds the shared pieces of the settings pages: the label-and-control row, the card that holds
 * rows, the page column that starts with its header, and the switch and segmented controls. None
 * of these elements keeps panel state. A click passes `act` a function of Panel& that calls
 * change_setting, go_back or the host's close_window. The control's new look comes from the Panel
 * on the next render.
 */
#include "studio/panel/settings_view/rows.h"

#include "studio/design/buttons.h"
#include "studio/design/interaction_styles.h"
#include "studio/panel/panel_icons.h"

namespace nesk::studio::panel {
namespace {

// A radius far larger than any control's half-height, so the ends become full semicircles at any
// size, e.g. 12 px radius ends on the 24 px switch.
constexpr float kFullyRounded = 9999;

}  // namespace

// justify_between pushes the control to the far end and flex_wrap lets it drop under the label.
// min_w(0) lets the label shrink below its text width, so a long label wraps instead of pushing
// the control out.
ui::Element settings_row(const std::string& label, ui::Element control) {
  return ui::div()
      .flex_row()
      .flex_wrap()
      .w(ui::percent(100))
      .min_h(ui::px(48))
      .padding_y(5)
      .items_center()
      .gap(10)
      .justify_between()
      .child(ui::div().min_w(ui::px(0)).text_size(13).font_weight(500).child(label))
      .child(std::move(control));
}

// Dark palettes use the surface colour and light ones a fixed grey. shrink(0) keeps a card from
// being squashed inside a scrolling column.
ui::Element settings_group(const design::Palette& palette) {
  return ui::div()
      .flex_col()
      .rounded(16)
      .bg(palette.dark ? palette.surface : ui::rgb(0xF2F3F4))
      .padding(ui::Edges{4, 12, 4, 12})
      .shrink(0);
}

// The title grows from a zero basis, so Back and Dismiss keep their size at the two ends. The
// returned column fills its parent, and callers append the page content after the header. Dismiss
// closes the host window, while Back calls go_back.
ui::Element section_header(ui::RenderContext& cx, const Panel& panel, const std::string& title, const PanelAct& act) {
  const design::Palette& palette = panel.palette;
  ui::Element back = design::icon_button(cx, "back", std::string(tr(panel, "Назад", "Back")), icons::CHEVRON_LEFT, false, false, palette)
                         .on_click([act](const ui::ClickEvent&, ui::EventContext&) { act([](Panel& p) { go_back(p); }); });
  ui::Element dismiss =
      design::icon_button(cx, "dismiss", std::string(tr(panel, "Свернуть", "Dismiss")), icons::CROSS, false, false, palette)
          .on_click([act](const ui::ClickEvent&, ui::EventContext&) { act([](Panel& p) { p.host.close_window(); }); });
  ui::Element header = ui::div()
                           .flex_row()
                           .shrink(0)
                           .items_center()
                           .gap(6)
                           .child(std::move(back))
                           .child(ui::div().grow(1).shrink(1).basis(ui::px(0)).text_size(18).font_weight(600).child(title))
                           .child(std::move(dismiss));
  return ui::div().w(ui::percent(100)).h(ui::percent(100)).flex_col().padding(16).gap(12).child(std::move(header));
}

// On and off are shown to assistive tools through the Switch role and toggled(on). They are shown
// on screen by the fill, accent or control, and by the knob's side. The 41 px width, less the 1 px
// border and 3 px padding on each side, leaves 33 px, so the 16 px knob moves 17 px.
ui::Element toggle_row(ui::RenderContext&, const Panel& panel, const std::string& id, const std::string& label, bool on,
                       SettingChange change, const PanelAct& act) {
  const design::Palette& palette = panel.palette;
  // Two layered shadows give the knob its edge, a wider soft one and a tighter one pulled in by
  // its negative spread.
  const ui::BoxShadow soft{ui::rgb(0x000000).opacity(0.1f), {0, 1}, 3, 0};
  const ui::BoxShadow tight{ui::rgb(0x000000).opacity(0.1f), {0, 1}, 2, -1};
  ui::Element knob = ui::div().size(16).rounded(kFullyRounded).bg(ui::rgb(0xFCFDFF)).shadow({soft, tight});
  ui::Element toggle = ui::div()
                           .id(id)
                           .role(ui::Role::Switch)
                           .label(label)
                           .toggled(on)
                           .tab_stop()
                           .cursor(ui::Cursor::Hand)
                           .w(41)
                           .h(24)
                           .shrink(0)
                           .rounded(kFullyRounded)
                           .border(1)
                           .border_colour(ui::rgba(0x00000000))
                           .bg(on ? palette.accent : palette.control)
                           .padding_x(3)
                           .flex_row()
                           .items_center()
                           .justify(on ? ui::Justify::End : ui::Justify::Start)
                           .on_click([act, change](const ui::ClickEvent&, ui::EventContext&) {
                             // The click sends the change captured at render time. The switch does
                             // not flip `on` itself; the next render shows the state the panel now
                             // holds.
                             act([change](Panel& p) { change_setting(p, change); });
                           })
                           .child(std::move(knob));
  return settings_row(label, design::focus_border(std::move(toggle), palette.text));
}

ui::Element segmented_row(ui::RenderContext& cx, const Panel& panel, const std::string& id,
                          const std::vector<SegmentOption>& options, const PanelAct& act) {
  ui::Element pill = ui::div()
                         .id(id)
                         .flex_row()
                         .flex_wrap()
                         .items_center()
                         .padding(2)
                         .rounded(kFullyRounded)
                         .bg(panel.palette.background)
                         .shrink(0);  // measured at its full width, it wraps only when the row has no room
  // Each option's button gets the id {id, i}, so ids stay distinct within the pill and stable
  // while the option order stays the same. The selected flag drives both the accent fill and the
  // accessible selected state, and nothing stops several options from being selected at once.
  for (std::size_t i = 0; i < options.size(); ++i) {
    const SettingChange change = options[i].change;
    pill = std::move(pill).child(
        design::text_button(cx, {id, i}, options[i].label, options[i].selected, panel.palette)
            .selected(options[i].selected)
            .on_click([act, change](const ui::ClickEvent&, ui::EventContext&) {
              act([change](Panel& p) { change_setting(p, change); });
            }));
  }
  // Returned bare, not inside settings_row, so the caller decides where the pill sits.
  return pill;
}

}  // namespace nesk::studio::panel
