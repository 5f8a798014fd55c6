#include "studio/editor/view/overlay_refresh.h"

#include <algorithm>
#include <vector>

#include "core/document/annotation_geometry.h"
#include "core/document/render.h"
#include "core/document/shape_painting.h"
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

bool is_shape(core::Tool kind) {
  return kind != core::Tool::Blur && kind != core::Tool::Pixelate && kind != core::Tool::Text && kind != core::Tool::Select;
}

// The drawing whose cells may be composed from bases: a Draw gesture of a shape, which reads
// nothing beneath it, so below it nothing changes while it runs.
std::optional<std::pair<std::uint64_t, std::size_t>> drawing_of(const Editor& editor) {
  const core::Document& d = *editor.document;
  if (!std::holds_alternative<gesture::Draw>(editor.gesture) || d.annotations.empty()) return std::nullopt;
  if (!is_shape(d.annotations.back().kind)) return std::nullopt;
  return std::pair{d.revision, d.annotations.size()};
}

core::Bitmap cut(const core::Bitmap& src, core::IntRect src_rect, core::IntRect cell) {
  core::Bitmap cell_image{cell.width, cell.height, std::vector<std::uint8_t>(std::size_t{cell.width} * cell.height * 4)};
  const std::size_t sx = static_cast<std::size_t>(cell.x - src_rect.x), sy = static_cast<std::size_t>(cell.y - src_rect.y);
  for (std::uint32_t row = 0; row < cell.height; ++row) {
    std::copy_n(src.pixels.data() + ((sy + row) * src.width + sx) * 4, std::size_t{cell.width} * 4,
                cell_image.pixels.data() + std::size_t{row} * cell.width * 4);
  }
  return cell_image;
}

// The cells composed from their bases and the shape on top; bases missing so far are rendered
// once, in one render of the document without the shape.
void compose_drawing(const core::Document& document, OverlayScratch& scratch,
                     const std::vector<std::pair<std::pair<std::int32_t, std::int32_t>, core::IntRect>>& needed,
                     std::vector<core::Bitmap>& cell_images) {
  std::optional<core::IntRect> missing;
  for (const auto& [key, cell] : needed) {
    if (!scratch.bases.contains(key)) missing = missing ? core::union_rect(*missing, cell) : cell;
  }
  if (missing) {
    core::Document below;
    below.annotations.assign(document.annotations.begin(), document.annotations.end() - 1);
    below.crop = document.crop;
    below.image = document.image;
    core::render_region_into(below, *missing, scratch.region);
    for (const auto& [key, cell] : needed) {
      if (!scratch.bases.contains(key)) scratch.bases[key] = cut(scratch.region, *missing, cell);
    }
  }
  const core::Annotation& shape = document.annotations.back();
  const core::IntRect painted = core::intersect_rect(core::paint_bounds(shape, core::measure_text), document.crop);
  for (const auto& [key, cell] : needed) {
    core::Bitmap cell_image = scratch.bases[key];
    const core::IntRect target = core::intersect_rect(painted, cell);
    if (!core::rect_is_empty(target)) core::paint_shape(cell_image, cell, target, shape);
    cell_images.push_back(std::move(cell_image));
  }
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
  const auto drawing = drawing_of(editor);
  if (drawing != scratch.drawing) {
    scratch.bases.clear();
    scratch.drawing = drawing;
  }
  if (!span) return;
  std::vector<core::Bitmap> cell_images;
  if (drawing) {
    compose_drawing(document, scratch, needed, cell_images);
  } else {
    // One render for all the cells: the blurs and shapes are set up once, not once per cell.
    core::render_region_into(document, *span, scratch.region);
    for (const auto& entry : needed) cell_images.push_back(cut(scratch.region, *span, entry.second));
  }
  for (std::size_t i = 0; i < needed.size(); ++i) {
    const auto& [key, cell] = needed[i];
    core::Bitmap cell_image = std::move(cell_images[i]);
    editor.overlay_tiles[key] =
        Tile{std::make_shared<const ui::PixelImage>(ui::PixelImage{ui::new_image_id(), std::move(cell_image)}),
             static_cast<std::uint32_t>(cell.x), static_cast<std::uint32_t>(cell.y), cell.width, cell.height};
  }
}

}  // namespace nesk::studio::editor
