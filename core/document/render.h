#pragma once

#include "core/document/document.h"
#include "core/document/geometry.h"

namespace nesk::core {

// The picture inside area ∩ image with every annotation painted, clipped to the crop. A pixel
// has the same value whichever area it is rendered in. An empty intersection gives 0 × 0.
Bitmap render_region(const Document& document, IntRect area);

// render_region into `out`, reusing its memory: a caller that renders again and again (the
// editor's tiles) keeps one bitmap per slot instead of touching fresh pages each time.
void render_region_into(const Document& document, IntRect area, Bitmap& out);

// The exported picture: render_region of the crop.
Bitmap render_cropped(const Document& document);

}  // namespace nesk::core
