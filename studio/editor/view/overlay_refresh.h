#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/document/geometry.h"
#include "studio/editor/editor.h"

namespace nesk::studio::editor {

// Reused between frames, so that a refresh per pointer move allocates nothing large. While a
// shape is being drawn, each cell it touched is kept as rendered below it: a move then paints
// the new shape onto that base instead of rendering every annotation again.
struct OverlayScratch {
  core::Bitmap region;
  std::map<std::pair<std::int32_t, std::int32_t>, core::Bitmap> bases;
  // The drawing the bases belong to: the document's revision and annotation count.
  std::optional<std::pair<std::uint64_t, std::size_t>> drawing;
  // The tile images composed during that drawing, by cell: such a tile differs from the next
  // one only inside the next dirty area, so only that part is composed again, on the replaced
  // tile's own memory (released at once, it is never drawn again).
  std::map<std::pair<std::int32_t, std::int32_t>, std::uint64_t> composed;
  // Pixel memory of dropped tiles, handed back when the last holder of a tile lets it go, so
  // that new tiles do not touch fresh pages. Used on the UI thread only, like the tiles.
  std::shared_ptr<std::vector<std::vector<std::uint8_t>>> spare = std::make_shared<std::vector<std::vector<std::uint8_t>>>();
};

// Takes Editor::dirty and rebuilds the overlay cells it touches where some annotation, cut to
// the crop, paints: one render of the union of those cells, cut into tiles. A replaced or
// dropped tile's image is handed to `release` at once, and nothing may draw it afterwards: its
// pixels may be taken over by its successor. Runs inside a frame's render.
void refresh_overlay_tiles(Editor& editor, OverlayScratch& scratch, const std::function<void(std::uint64_t)>& release);

}  // namespace nesk::studio::editor
