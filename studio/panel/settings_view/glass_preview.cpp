/*
 * Builds the Appearance section's glass preview: an 82 px rounded box whose background is a
 * stretched material picture, with a sample glass capsule centred over it. After each layout the
 * box's size in device pixels selects a stretched material. That material and the box's
 * device-pixel origin are written into the shared backdrop cell. The paint callback draws the same
 * pixels into the box, and the capsule is built with that same cell. Nothing is painted from the
 * cell until a layout has filled it.
 */
#include <cmath>

#include "studio/design/icons.h"
#include "studio/design/silk/embedded_images.h"
#include "studio/design/swatch.h"
#include "studio/panel/panel_icons.h"
#include "studio/panel/settings_view/material_stretch.h"
#include "studio/panel/settings_view/section_content.h"
#include "ui/image/image_paint.h"

namespace nesk::studio::panel {

ui::Element glass_preview(ui::RenderContext& cx, const Panel& panel, const design::BackdropCell& backdrop) {
  // The capsule's icons and separator take their colours from the palette derived by
  // surface_palette, not straight from the panel palette.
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
  // Absolutely placed at the box's origin and sized to fill it, so the capsule centres over the
  // whole preview without taking part in the box's own flow.
  ui::Element layer = ui::div()
                          .absolute()
                          .left(ui::px(0))
                          .top(ui::px(0))
                          .size_full()
                          .flex_row()
                          .items_center()
                          .justify_center()
                          .child(std::move(sample));
  // The material is stretched to the box once per size, then drawn 1:1 and lent to the glass,
  // so that the capsule blurs exactly what shows around it.
  const float scale = cx.scale();
  // Full width, fixed height and no shrink, clipped to the 18 px rounding; the solid colour shows
  // wherever the material is not drawn.
  return ui::div()
      .id("glass-preview")
      .w(ui::percent(100))
      .h(82)
      .shrink(0)
      .rounded(18)
      .overflow_hidden()
      .bg(ui::rgb(0x25313E))
      .on_after_layout([backdrop, scale](const ui::Rect& box, const std::vector<ui::Rect>&, ui::FrameContext&) {
        // Converts the box to device pixels at the scale captured when the element was built,
        // never below 1, e.g. 300 × 82 at scale 1.5 gives 450 × 123.
        const auto width = static_cast<std::uint32_t>(std::lround(std::max(box.width * scale, 1.0f)));
        const auto height = static_cast<std::uint32_t>(std::lround(std::max(box.height * scale, 1.0f)));
        const StretchedMaterial material = stretched_material(width, height);
        *backdrop = ui::GlassBackdrop{material.pixels, static_cast<std::int32_t>(std::lround(box.x * scale)),
                                      static_cast<std::int32_t>(std::lround(box.y * scale)), material.id};
      })
      .on_paint([backdrop](const ui::Rect& box, ui::DisplayList& list, ui::FrameContext&) {
        // Before the first layout the cell is empty, so only the solid background shows.
        if (!*backdrop) return;
        // The pixels were made at the box's device size, so Stretch maps them onto the box with no
        // resampling, with corners matching the 18 px clip.
        ui::paint_image((*backdrop)->revision, (*backdrop)->pixels, box, ui::ImageFit::Stretch, ui::Corners::all(18), list);
      })
      .child(std::move(layer));
}

}  // namespace nesk::studio::panel
