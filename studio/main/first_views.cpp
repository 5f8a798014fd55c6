/*
 * Builds the render function for the panel before it has its pages. Settings and status are
 * captured by value, and the palette is resolved from the current globals on every render. Each
 * render draws a column holding the brand name and, when one is given, a muted status line.
 */
#include "studio/main/first_views.h"

#include "studio/design/palette.h"

namespace nesk::studio {

ui::WindowCore::RenderRoot panel_root(const core::Settings& settings, std::optional<std::string> status) {
  return [settings, status = std::move(status)](ui::RenderContext& cx) {
    const design::Palette palette = design::resolve_palette(settings, cx.globals(), 1);
    ui::Element root = ui::div()
                           .size_full()
                           .flex_col()
                           .padding(20)
                           .gap(10)
                           .bg(palette.background)
                           .text_colour(palette.text)
                           .font_family("Manrope")
                           .child(ui::div().text_size(20).font_weight(600).child("nesk"));
    // The status line, with its id "status", is added only when a status was given.
    if (status) root = std::move(root).child(ui::div().id("status").text_colour(palette.text_muted).text_size(13).child(*status));
    return root;
  };
}

}  // namespace nesk::studio
