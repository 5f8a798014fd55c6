#pragma once

#include <cstdint>

#include "core/document/geometry.h"

// Rectangle operations the capture needs, with the rules of the shared geometry. Kept private to
// the capture until the shared ones land in core; always called qualified.
namespace nesk::studio::rects {

// {x0, y0, max(x1 - x0, 0), max(y1 - y0, 0)}.
core::IntRect from_corners(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);
// The bounding box; an empty operand is ignored (two empty ones give the second).
core::IntRect union_of(const core::IntRect& a, const core::IntRect& b);

}  // namespace nesk::studio::rects
