#pragma once

#include "core/document/document.h"
#include "core/document/geometry.h"

namespace nesk::core {

// The picture inside area ∩ image with every annotation painted, clipped to the crop. A pixel
// has the same value whichever area it is rendered in. An empty intersection gives 0 × 0.
Bitmap render_region(const Document& document, IntRect area);

// The exported picture: render_region of the crop.
Bitmap render_cropped(const Document& document);

}  // namespace nesk::core
