#pragma once

#include <optional>

#include "core/document/geometry.h"
#include "studio/editor/editor_records.h"

namespace nesk::studio::editor {

// Grab tolerance for handles and annotations, in logical pixels.
inline constexpr float HANDLE_HIT_RADIUS = 7;

// The first handle, in priority order, whose point lies within radius of (x, y).
std::optional<Handle> handle_hit(float x, float y, float radius, const core::IntRect& rect);

// The rectangle with the handle's edges moved to the rounded point; a dragged edge stops one
// pixel short of the opposite one, so the result is never empty.
core::IntRect rect_from_handle(const core::IntRect& rect, Handle handle, float x, float y);

}  // namespace nesk::studio::editor
