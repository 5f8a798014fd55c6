#pragma once

#include <cstdint>
#include <optional>

#include "core/document/geometry.h"

namespace nesk::ui {

// Where the blurred backdrop a glass is cut from may come from, in device pixels. The backdrop
// repeats its edge pixels past `extent` (where its picture lies, when known), so a blurred area
// cut off more than the blur's margin beyond the picture loses nothing: the blur repeats the
// same pixels at its own edges.

// What a glass over `rect` needs blurred: the rectangle grown by the margin, cut off that far
// past the extent (never inside the rectangle itself).
core::IntRect glass_needed_area(const core::IntRect& rect, std::uint32_t margin,
                                const std::optional<core::IntRect>& extent);

// What to blur for a glass over `rect` that may move or change size: the needed area with room
// to spare on every side, half the glass's size and at least 64 pixels, cut off the same way.
core::IntRect glass_region_area(const core::IntRect& rect, std::uint32_t margin,
                                const std::optional<core::IntRect>& extent);

// Whether every pixel of `inner` lies in `outer`; an empty inner lies anywhere.
bool rect_holds(const core::IntRect& outer, const core::IntRect& inner);

}  // namespace nesk::ui
