#include "studio/design/icons.h"
#include "studio/design/silk/material_layer.h"
#include "studio/design/swatch.h"
#include "studio/panel/panel_icons.h"
#include "studio/panel/settings_view/section_content.h"

namespace nesk::studio::panel {

ui::Element glass_preview(ui::RenderContext& cx, const Panel& panel, const design::BackdropCell& backdrop) {
  const design::Palette on_glass = design::surface_palette(panel.palette);
  ui::Element sample = design::capsule(panel.palette, 22, std::nullopt, backdrop)
                           .id("glass-sample")
                           .label(std::string(tr(panel, "Образец стекла", "Glass preview")))
                           .padding_x(14)
                           .h(42)
                           .flex_row()
                           .items_center()
                           .gap(10)
                           .child(design::svg_icon(icons::CAPTURE_FRAME, 17, on_glass.text))
                           .child(ui::div().text_size(13).font_weight(500).child(std::string(tr(panel, "Область", "Region"))))
                           .child(design::separator(on_glass.text))
                           .child(design::svg_icon(icons::WINDOW, 17, on_glass.text))
                           .child(design::svg_icon(icons::SCREEN, 17, on_glass.text));
  ui::Element layer = ui::div()
                          .absolute()
                          .left(ui::px(0))
                          .top(ui::px(0))
                          .size_full()
                          .flex_row()
                          .items_center()
                          .justify_center()
                          .child(std::move(sample));
  return ui::div()
      .id("glass-preview")
      .w(ui::percent(100))
      .h(82)
      .shrink(0)
      .rounded(18)
      .overflow_hidden()
      .bg(ui::rgb(0x25313E))
      .child(design::material_layer(backdrop, cx.scale(), 18))
      .child(std::move(layer));
}

}  // namespace nesk::studio::panel
