#include "studio/editor/view/overlay_refresh.h"

#include <algorithm>
#include <vector>

#include "core/document/annotation_geometry.h"
#include "core/document/render.h"
#include "core/document/text.h"
#include "ui/image/pixel_image.h"

namespace nesk::studio::editor {
namespace {

constexpr std::int32_t CELL = static_cast<std::int32_t>(OVERLAY_TILE_SIZE);

bool cell_needed(const core::Document& document, core::IntRect cell) {
  for (const core::Annotation& a : document.annotations) {
    const core::IntRect r =
        core::intersect_rect(core::intersect_rect(core::paint_bounds(a, core::measure_text), document.crop), cell);
    if (!core::rect_is_empty(r)) return true;
  }
  return false;
}

}  // namespace

void refresh_overlay_tiles(Editor& editor, OverlayScratch& scratch, const std::function<void(std::uint64_t)>& release) {
  const std::optional<core::IntRect> dirty = std::exchange(editor.dirty, std::nullopt);
  if (!dirty || !editor.document || !editor.document->image) return;
  const core::Document& document = *editor.document;
  const core::IntRect image{0, 0, document.image->width, document.image->height};
  const core::IntRect d = core::intersect_rect(*dirty, image);
  if (core::rect_is_empty(d)) return;
  const std::int32_t row0 = d.y / CELL, row1 = static_cast<std::int32_t>((core::rect_bottom(d) - 1) / CELL);
  const std::int32_t col0 = d.x / CELL, col1 = static_cast<std::int32_t>((core::rect_right(d) - 1) / CELL);

  std::vector<std::pair<std::pair<std::int32_t, std::int32_t>, core::IntRect>> needed;
  std::optional<core::IntRect> span;
  for (std::int32_t row = row0; row <= row1; ++row) {
    for (std::int32_t col = col0; col <= col1; ++col) {
      const core::IntRect cell = core::intersect_rect({col * CELL, row * CELL, OVERLAY_TILE_SIZE, OVERLAY_TILE_SIZE}, image);
      if (const auto old = editor.overlay_tiles.find({col, row}); old != editor.overlay_tiles.end()) {
        release(old->second.image->id);
        editor.overlay_tiles.erase(old);
      }
      if (!cell_needed(document, cell)) continue;
      needed.push_back({{col, row}, cell});
      span = span ? core::union_rect(*span, cell) : cell;
    }
  }
  if (!span) return;
  // One render for all the cells: the blurs and shapes are set up once, not once per cell.
  core::render_region_into(document, *span, scratch.region);
  const core::Bitmap& src = scratch.region;
  for (const auto& [key, cell] : needed) {
    core::Bitmap piece{cell.width, cell.height, std::vector<std::uint8_t>(std::size_t{cell.width} * cell.height * 4)};
    const std::size_t sx = static_cast<std::size_t>(cell.x - span->x), sy = static_cast<std::size_t>(cell.y - span->y);
    for (std::uint32_t row = 0; row < cell.height; ++row) {
      std::copy_n(src.pixels.data() + ((sy + row) * src.width + sx) * 4, std::size_t{cell.width} * 4,
                  piece.pixels.data() + std::size_t{row} * cell.width * 4);
    }
    editor.overlay_tiles[key] =
        Tile{std::make_shared<const ui::PixelImage>(ui::PixelImage{ui::new_image_id(), std::move(piece)}),
             static_cast<std::uint32_t>(cell.x), static_cast<std::uint32_t>(cell.y), cell.width, cell.height};
  }
}

}  // namespace nesk::studio::editor
