#pragma once

#include <cstdint>
#include <functional>

#include "core/document/geometry.h"
#include "studio/editor/editor.h"

namespace nesk::studio::editor {

// Reused between frames, so that a refresh per pointer move allocates nothing large.
struct OverlayScratch {
  core::Bitmap region;
};

// Takes Editor::dirty and rebuilds the overlay cells it touches where some annotation, cut to
// the crop, paints: one render of the union of those cells, cut into tiles. A replaced or
// dropped tile's image is handed to `release` at once. Runs inside a frame's render.
void refresh_overlay_tiles(Editor& editor, OverlayScratch& scratch, const std::function<void(std::uint64_t)>& release);

}  // namespace nesk::studio::editor
