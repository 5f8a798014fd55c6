/*
 * Geometry and image helpers for the editor's records. handle_point places each of the eight
 * handles on a rectangle's corners and edge midpoints. make_tiles cuts a captured bitmap into
 * drawable tiles, each with its own copy of the pixels and a new image id.
 */
#include "studio/editor/editor_records.h"

#include <algorithm>

namespace nesk::studio::editor {

core::Point handle_point(const core::IntRect& r, Handle handle) {
  const std::int32_t left = r.x, top = r.y;
  const std::int32_t right = r.x + static_cast<std::int32_t>(r.width), bottom = r.y + static_cast<std::int32_t>(r.height);
  const auto point = [](std::int32_t x, std::int32_t y) { return core::Point{static_cast<float>(x), static_cast<float>(y)}; };
  // Integers are summed first and halved as floats, so a rectangle with x 0 and width 5 has its
  // Top handle at x 2.5.
  const auto mid = [](std::int32_t a, std::int32_t b) { return static_cast<float>(a + b) / 2; };
  switch (handle) {
    case Handle::TopLeft: return point(left, top);
    case Handle::Top: return {mid(left, right), static_cast<float>(top)};
    case Handle::TopRight: return point(right, top);
    case Handle::Right: return {static_cast<float>(right), mid(top, bottom)};
    case Handle::BottomRight: return point(right, bottom);
    case Handle::Bottom: return {mid(left, right), static_cast<float>(bottom)};
    case Handle::BottomLeft: return point(left, bottom);
    case Handle::Left: return {static_cast<float>(left), mid(top, bottom)};
  }
  // Reached only for a value outside the eight enumerators.
  return point(left, top);
}

TileList make_tiles(const core::Bitmap& image) {
  auto tiles = std::make_shared<std::vector<Tile>>();
  for (std::uint32_t y = 0; y < image.height; y += IMAGE_TILE_SIZE) {
    for (std::uint32_t x = 0; x < image.width; x += IMAGE_TILE_SIZE) {
      // Tiles at the right and bottom are smaller: a width of 2500 gives tiles 1024, 1024 and 452
      // wide.
      const std::uint32_t w = std::min(image.width - x, IMAGE_TILE_SIZE), h = std::min(image.height - y, IMAGE_TILE_SIZE);
      // Filled row by row into reserved memory: a tile's pages are touched once, not zeroed first.
      core::Bitmap piece{w, h, {}};
      piece.pixels.reserve(std::size_t{w} * h * 4);
      for (std::uint32_t row = 0; row < h; ++row) {
        // The offset is computed in size_t, so (y + row) * width * 4 does not wrap at 32 bits on
        // large captures.
        const std::uint8_t* from = image.pixels.data() + ((std::size_t{y} + row) * image.width + x) * 4;
        piece.pixels.insert(piece.pixels.end(), from, from + std::size_t{w} * 4);
      }
      // Each tile gets a fresh image id, so no two tiles share one.
      tiles->push_back({std::make_shared<const ui::PixelImage>(ui::PixelImage{ui::new_image_id(), std::move(piece)}), x, y, w, h});
    }
  }
  return tiles;
}

}  // namespace nesk::studio::editor
