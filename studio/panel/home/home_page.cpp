/*
 * Builds a home page that holds only a header row: the brand text, a preferences button and a
 * dismiss button. Neither button changes the panel directly. Each hands a change to `act`, which
 * is later given the mutable Panel.
 */
#include "studio/panel/home/home_page.h"

#include "studio/design/buttons.h"

namespace nesk::studio::panel {
namespace {

// The inline icon markup this page uses, kept local to this file.
const char* const ICON_PREFERENCES =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"><circle cx="12" cy="12" r="3"/><path d="M12 2v3"/><path d="M12 19v3"/><path d="M2 12h3"/><path d="M19 12h3"/></svg>)";
const char* const ICON_CLOSE =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"><path d="M18 6 6 18"/><path d="m6 6 12 12"/></svg>)";

}  // namespace

ui::Element render_home(ui::RenderContext& cx, const Panel& panel, const PanelAct& act) {
  const design::Palette& palette = panel.palette;
  // The page state switches only inside the closure passed to `act`, so the change happens when
  // `act` runs it with a mutable Panel, not during rendering.
  ui::Element preferences =
      design::icon_button(cx, "preferences", std::string(tr(panel, "Настройки", "Settings")), ICON_PREFERENCES, false, false,
                          palette)
          .on_click([act](const ui::ClickEvent&, ui::EventContext&) {
            act([](Panel& p) { set_page(p, PanelPage::settings_index()); });
          });
  ui::Element dismiss =
      design::icon_button(cx, "dismiss", std::string(tr(panel, "Свернуть", "Dismiss")), ICON_CLOSE, false, false, palette)
          .on_click([act](const ui::ClickEvent&, ui::EventContext&) { act([](Panel& p) { p.host.close_window(); }); });
  // The brand text grows to take the free width, which pushes both buttons to the right end of the
  // row.
  ui::Element header = ui::div()
                           .flex_row()
                           .items_center()
                           .gap(6)
                           .child(ui::div().grow(1).text_size(18).font_weight(600).child("nesk"))
                           .child(std::move(preferences))
                           .child(std::move(dismiss));
  // The header is the only child, under the fixed id "home".
  return ui::div().id("home").size_full().flex_col().padding(16).gap(12).child(std::move(header));
}

}  // namespace nesk::studio::panel
