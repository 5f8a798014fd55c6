/*
 * Builds and paints the studio's glass container. capsule copies the palette's glass values into a
 * GlassSurface when the element is built, and its background layer's paint callback hands that
 * copy and the backdrop cell's current contents to capsule_paint on each frame, so a view can fill
 * the cell after layout. capsule_paint fixes the rect, pushes the shadow first so it lies under
 * the fill, then paints glass through glass_params or an opaque shaded_surface quad.
 */
#include "studio/design/capsule.h"

#include <algorithm>

#include "ui/image/glass_paint.h"

namespace nesk::studio::design {

GlassSurface glass_surface(const Palette& p, float radius, std::optional<ui::Size> paint_size) {
  return GlassSurface{paint_size, radius, p.surface, p.glass, p.glass_blur, p.glass_shade, p.transparency, p.dark};
}

ui::GlassParams glass_params(const GlassSurface& s) {
  ui::GlassParams params;
  // The tint thins as glass rises but never passes 0.6: glass 0 gives min(0.94, 0.6) = 0.6, glass
  // 1 gives 0.27.
  params.tint = ui::to_rgba(ui::rgb(s.dark ? 0x23282E : 0xF6F8FA).opacity(std::min(0.94f - 0.67f * s.glass, 0.6f)));
  params.blur_radius = 22 * s.glass_blur;
  params.optics = {12, 20 * s.glass, 1.04f, 0, 1 - 0.8f * s.glass_shade, 1.04f, 0, 1.6f, 1.0f};
  return params;
}

ui::Hsla shaded_surface(const GlassSurface& s) {
  // Black at 0.8 × shade drawn over the surface.
  const ui::Rgba under = ui::to_rgba(s.surface);
  // Source-over compositing: shade 0.5 gives black 0.4; over an opaque surface alpha is 1 and keep
  // is 0.6, so each channel keeps 60%.
  const float black = std::clamp(0.8f * s.glass_shade, 0.0f, 1.0f);
  const float alpha = black + under.a * (1 - black);
  // A fully transparent result (clear surface, no shade) or NaN returns the default colour instead
  // of dividing by zero.
  if (!(alpha > 0)) return ui::Hsla{};
  const float keep = under.a * (1 - black) / alpha;
  return ui::to_hsla(ui::Rgba{under.r * keep, under.g * keep, under.b * keep, alpha});
}

void capsule_paint(const GlassSurface& s, const ui::Rect& bounds, const std::optional<ui::GlassBackdrop>& backdrop,
                   ui::DisplayList& list) {
  ui::Rect rect = bounds;
  // A fixed paint size is centred in the bounds: bounds 100 wide with a paint width of 80 start 10
  // in; a larger size spills evenly on both sides.
  if (s.paint_size) {
    rect = {bounds.x + bounds.width / 2 - s.paint_size->width / 2, bounds.y + bounds.height / 2 - s.paint_size->height / 2,
            s.paint_size->width, s.paint_size->height};
  }
  const ui::Corners radii = ui::Corners::all(s.radius);
  list.push_back(ui::ShadowCommand{rect, radii, ui::BoxShadow{ui::rgb(0x000000).opacity(0.095f), {0, 3}, 14, -2}});
  const bool glass = s.transparency && (s.glass > 0 || s.glass_blur > 0);
  // Glass needs transparency, a nonzero glass or blur, and backdrop pixels; any one missing falls
  // through to the opaque fill.
  if (glass && backdrop && backdrop->pixels) {
    ui::paint_glass(rect, s.radius, glass_params(s), *backdrop, list);
    return;
  }
  list.push_back(ui::QuadCommand{rect, radii, shaded_surface(s), {}, {}});
}

ui::Element capsule(const Palette& palette, float radius, std::optional<ui::Size> paint_size, BackdropCell backdrop) {
  const GlassSurface surface = glass_surface(palette, radius, paint_size);
  return ui::div().rounded(radius).text_colour(surface_palette(palette).text).child(
      ui::div().absolute().left(ui::px(0)).top(ui::px(0)).size_full().on_paint(
          [surface, backdrop = std::move(backdrop)](const ui::Rect& bounds, ui::DisplayList& list, ui::FrameContext&) {
            // Gives a null cell an empty backdrop to bind to, which makes capsule_paint paint
            // opaque.
            static const std::optional<ui::GlassBackdrop> kNone;
            capsule_paint(surface, bounds, backdrop ? *backdrop : kNone, list);
          }));
}

}  // namespace nesk::studio::design
