/*
 * Shows the built-in material and publishes it as the glass backdrop. After layout it stretches
 * the material to the layer's device-pixel size and writes those pixels, with the layer's
 * device-pixel origin, into the shared cell; the paint step draws the same pixels over its box.
 */
#include "studio/design/silk/material_layer.h"

#include <algorithm>
#include <cmath>

#include "studio/design/silk/material_stretch.h"
#include "ui/image/image_paint.h"

namespace nesk::studio::design {

ui::Element material_layer(const BackdropCell& backdrop, float scale, float radius) {
  return ui::div()
      .absolute()
      .left(ui::px(0))
      .top(ui::px(0))
      .size_full()
      .on_after_layout([backdrop, scale](const ui::Rect& box, const std::vector<ui::Rect>&, ui::FrameContext&) {
        // At least 1 device pixel per side, rounded: 300 logical px at scale 1.5 give 450.
        const auto width = static_cast<std::uint32_t>(std::lround(std::max(box.width * scale, 1.0f)));
        const auto height = static_cast<std::uint32_t>(std::lround(std::max(box.height * scale, 1.0f)));
        const StretchedMaterial material = stretched_material(width, height);
        *backdrop = ui::GlassBackdrop{material.pixels, static_cast<std::int32_t>(std::lround(box.x * scale)),
                                      static_cast<std::int32_t>(std::lround(box.y * scale)), material.id};
      })
      .on_paint([backdrop, radius](const ui::Rect& box, ui::DisplayList& list, ui::FrameContext&) {
        // Nothing is drawn until the layout step has filled the cell.
        if (!*backdrop) return;
        ui::paint_image((*backdrop)->revision, (*backdrop)->pixels, box, ui::ImageFit::Stretch, ui::Corners::all(radius),
                        list);
      });
}

}  // namespace nesk::studio::design
