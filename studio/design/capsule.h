#pragma once

#include <memory>
#include <optional>

#include "studio/design/palette.h"
#include "ui/element/element.h"
#include "ui/image/glass.h"
#include "ui/paint/display_list.h"

namespace nesk::studio::design {

// What lies under a window's glass, as the view that owns the window supplies it (the frozen
// desktop, the material picture): the screen itself cannot be read back. The view may fill or
// move it after layout; capsules read it when they paint. Empty: capsules paint opaque.
using BackdropCell = std::shared_ptr<std::optional<ui::GlassBackdrop>>;

// What a capsule's paint step needs, copied from the palette when the capsule is built.
struct GlassSurface {
  std::optional<ui::Size> paint_size;
  float radius = 0;
  ui::Hsla surface;
  float glass = 0;
  float glass_blur = 0;
  float glass_shade = 0;
  bool transparency = false;
  bool dark = false;
};

GlassSurface glass_surface(const Palette& palette, float radius, std::optional<ui::Size> paint_size);

// The values handed to the glass primitive: the tint and blur, then the optical and lighting
// lengths and factors (in logical pixels where they are lengths).
ui::GlassParams glass_params(const GlassSurface& surface);

// The opaque fill: the surface under black at 0.8 × the shade.
ui::Hsla shaded_surface(const GlassSurface& surface);

// The studio's glass container: relatively positioned, rounded, its text in the colours for
// glass, with a full-size background layer that paints its shadow and then glass over the
// backdrop, or the opaque fill when glass is off, not allowed, or there is nothing under it.
// The caller adds size, layout and children.
ui::Element capsule(const Palette& palette, float radius, std::optional<ui::Size> paint_size, BackdropCell backdrop);

// The background layer's paint step.
void capsule_paint(const GlassSurface& surface, const ui::Rect& bounds, const std::optional<ui::GlassBackdrop>& backdrop,
                   ui::DisplayList& list);

}  // namespace nesk::studio::design
