#include "studio/editor/view/overlay_refresh.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/document/annotation_geometry.h"
#include "core/document/render.h"
#include "core/document/shape_painting.h"
#include "core/document/text.h"
#include "ui/image/pixel_image.h"

namespace nesk::studio::editor {
namespace {

constexpr std::int32_t CELL = static_cast<std::int32_t>(OVERLAY_TILE_SIZE);

// Where each annotation, cut to the crop, paints.
std::vector<core::IntRect> painted_areas(const core::Document& document) {
  std::vector<core::IntRect> areas;
  for (const core::Annotation& a : document.annotations) {
    const core::IntRect r = core::intersect_rect(core::paint_bounds(a, core::measure_text), document.crop);
    if (!core::rect_is_empty(r)) areas.push_back(r);
  }
  return areas;
}

bool cell_needed(const std::vector<core::IntRect>& painted, core::IntRect cell) {
  return std::any_of(painted.begin(), painted.end(),
                     [&](core::IntRect r) { return !core::rect_is_empty(core::intersect_rect(r, cell)); });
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

using CellKey = std::pair<std::int32_t, std::int32_t>;
using Spare = std::vector<std::vector<std::uint8_t>>;
using PreviousTiles = std::map<CellKey, std::shared_ptr<const ui::PixelImage>>;

// A few cells' worth: what one pointer move replaces, without holding memory for a whole screen.
constexpr std::size_t SPARE_TILES = 16;

// A bitmap of the cell's size on spare memory when there is some; the caller sizes and fills
// its pixels.
core::Bitmap cell_bitmap(Spare& spare, core::IntRect cell) {
  core::Bitmap image{cell.width, cell.height, {}};
  if (!spare.empty()) {
    image.pixels = std::move(spare.back());
    spare.pop_back();
  }
  return image;
}

// The part `part` of `src` (covering `src_rect`) copied into `dst` (covering `dst_rect`).
void copy_part(const core::Bitmap& src, core::IntRect src_rect, core::Bitmap& dst, core::IntRect dst_rect, core::IntRect part) {
  for (std::uint32_t row = 0; row < part.height; ++row) {
    const std::size_t sy = static_cast<std::size_t>(part.y - src_rect.y) + row, dy = static_cast<std::size_t>(part.y - dst_rect.y) + row;
    std::copy_n(src.pixels.data() + (sy * src.width + static_cast<std::size_t>(part.x - src_rect.x)) * 4,
                std::size_t{part.width} * 4,
                dst.pixels.data() + (dy * dst.width + static_cast<std::size_t>(part.x - dst_rect.x)) * 4);
  }
}

core::Bitmap cut(Spare& spare, const core::Bitmap& src, core::IntRect src_rect, core::IntRect cell) {
  core::Bitmap cell_image = cell_bitmap(spare, cell);
  cell_image.pixels.resize(std::size_t{cell.width} * cell.height * 4);
  copy_part(src, src_rect, cell_image, cell, cell);
  return cell_image;
}

// An image whose pixel memory goes back to `spare` when its last holder drops it.
std::shared_ptr<const ui::PixelImage> spare_backed_image(core::Bitmap pixels, const std::shared_ptr<Spare>& spare) {
  return std::shared_ptr<const ui::PixelImage>(
      new ui::PixelImage{ui::new_image_id(), std::move(pixels)},
      [weak = std::weak_ptr<Spare>(spare)](ui::PixelImage* image) {
        const auto s = weak.lock();
        if (s && s->size() < SPARE_TILES && !image->pixels.pixels.empty()) s->push_back(std::move(image->pixels.pixels));
        delete image;
      });
}

// The part of a freehand stroke that can paint in `target`: the segments that come near it, two
// more segments of some length on either side so that the joins next to them are outlined as in
// the whole stroke, and the segments between. What is left out lies wholly outside `target` and,
// its outline pieces being closed, adds no winding there, so the pixels are those of the whole
// stroke; a long stroke then costs a move no more than its last stretch.
core::Annotation stretch_near(const core::Annotation& a, core::IntRect target) {
  if (a.kind != core::Tool::Brush && a.kind != core::Tool::Highlighter) return a;
  const std::vector<core::Point>& points = a.points.view();
  const std::size_t n = points.size();
  if (n < 8) return a;
  // The outline starts at (x0, y0) and goes on through the second point.
  const auto at = [&](std::size_t i) { return i == 0 ? core::Point{a.x0, a.y0} : points[i]; };
  const float reach = a.size * 0.5f + 2.0f;
  const float left = static_cast<float>(target.x) - reach, top = static_cast<float>(target.y) - reach;
  const float right = static_cast<float>(core::rect_right(target)) + reach;
  const float bottom = static_cast<float>(core::rect_bottom(target)) + reach;
  std::optional<std::size_t> first, last;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const core::Point p = at(i), q = at(i + 1);
    // Written so that a NaN coordinate counts as near.
    const bool away = std::fmax(p.x, q.x) < left || std::fmin(p.x, q.x) > right || std::fmax(p.y, q.y) < top ||
                     std::fmin(p.y, q.y) > bottom;
    if (away) continue;
    if (!first) first = i;
    last = i;
  }
  if (!first) return a;
  std::size_t from = *first, to = *last + 1;
  for (int kept = 0; from > 0 && kept < 2;) {
    --from;
    if (at(from) != at(from + 1)) ++kept;
  }
  for (int kept = 0; to + 1 < n && kept < 2;) {
    ++to;
    if (at(to - 1) != at(to)) ++kept;
  }
  if (from == 0 && to == n - 1) return a;
  core::Annotation part = a;
  std::vector<core::Point> stretch(points.begin() + static_cast<std::ptrdiff_t>(from),
                                   points.begin() + static_cast<std::ptrdiff_t>(to) + 1);
  stretch.front() = at(from);
  part.points = core::SharedPoints(std::move(stretch));
  part.x0 = part.points.view().front().x;
  part.y0 = part.points.view().front().y;
  return part;
}

// The pixels of a replaced tile, taken over. It was released in this frame, and a released image
// is never drawn again, so an older frame that still holds it reads them no more.
std::vector<std::uint8_t> take_pixels(const std::shared_ptr<const ui::PixelImage>& image) {
  // Made by spare_backed_image as a mutable object; only its holders' view of it is const.
  return std::move(const_cast<ui::PixelImage&>(*image).pixels.pixels);
}

// The cells composed from their bases and the shape on top; bases missing so far are rendered
// once, in one render of the document without the shape. A cell composed earlier in the same
// drawing is taken as it was and composed again only inside the dirty area `d`.
void compose_drawing(const core::Document& document, OverlayScratch& scratch, core::IntRect d,
                     const std::vector<std::pair<CellKey, core::IntRect>>& needed, const PreviousTiles& previous,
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
      if (!scratch.bases.contains(key)) scratch.bases[key] = cut(*scratch.spare, scratch.region, *missing, cell);
    }
  }
  const core::Annotation& shape = document.annotations.back();
  const core::IntRect painted = core::intersect_rect(core::paint_bounds(shape, core::measure_text), document.crop);
  for (const auto& [key, cell] : needed) {
    const core::Bitmap& base = scratch.bases[key];
    core::Bitmap cell_image{cell.width, cell.height, {}};
    core::IntRect redo = cell;
    const auto before = previous.find(key);
    const auto mine = scratch.composed.find(key);
    if (before != previous.end() && mine != scratch.composed.end() && mine->second == before->second->id) {
      redo = core::intersect_rect(d, cell);
      cell_image.pixels = take_pixels(before->second);
      if (!core::rect_is_empty(redo)) copy_part(base, cell, cell_image, cell, redo);
    } else {
      cell_image = cell_bitmap(*scratch.spare, cell);
      cell_image.pixels.assign(base.pixels.begin(), base.pixels.end());
    }
    const core::IntRect target = core::intersect_rect(painted, redo);
    if (!core::rect_is_empty(target)) core::paint_shape(cell_image, cell, target, stretch_near(shape, target));
    cell_images.push_back(std::move(cell_image));
  }
}

}  // namespace

void refresh_overlay_tiles(Editor& editor, OverlayScratch& scratch, const std::function<void(std::uint64_t)>& release) {
  const std::optional<core::IntRect> dirty = std::exchange(editor.dirty, std::nullopt);
  if (!dirty || !editor.document || !editor.document->image) return;
  const core::Document& document = *editor.document;
  const core::IntRect image = core::image_rect(document);
  const core::IntRect d = core::intersect_rect(*dirty, image);
  if (core::rect_is_empty(d)) return;
  const std::int32_t row0 = d.y / CELL, row1 = static_cast<std::int32_t>((core::rect_bottom(d) - 1) / CELL);
  const std::int32_t col0 = d.x / CELL, col1 = static_cast<std::int32_t>((core::rect_right(d) - 1) / CELL);

  const std::vector<core::IntRect> painted = painted_areas(document);
  std::vector<std::pair<CellKey, core::IntRect>> needed;
  PreviousTiles previous;  // read by the composing; their memory turns spare once the new tiles stand
  std::optional<core::IntRect> span;
  for (std::int32_t row = row0; row <= row1; ++row) {
    for (std::int32_t col = col0; col <= col1; ++col) {
      const core::IntRect cell = core::intersect_rect({col * CELL, row * CELL, OVERLAY_TILE_SIZE, OVERLAY_TILE_SIZE}, image);
      if (const auto old = editor.overlay_tiles.find({col, row}); old != editor.overlay_tiles.end()) {
        release(old->second.image->id);
        previous[old->first] = std::move(old->second.image);
        editor.overlay_tiles.erase(old);
      }
      if (!cell_needed(painted, cell)) continue;
      needed.push_back({{col, row}, cell});
      span = span ? core::union_rect(*span, cell) : cell;
    }
  }
  const auto drawing = drawing_of(editor);
  if (drawing != scratch.drawing) {
    scratch.bases.clear();
    scratch.composed.clear();
    scratch.drawing = drawing;
  }
  if (!span) return;
  std::vector<core::Bitmap> cell_images;
  if (drawing) {
    compose_drawing(document, scratch, d, needed, previous, cell_images);
  } else {
    // One render for all the cells: the blurs and shapes are set up once, not once per cell.
    core::render_region_into(document, *span, scratch.region);
    for (const auto& entry : needed) cell_images.push_back(cut(*scratch.spare, scratch.region, *span, entry.second));
  }
  for (std::size_t i = 0; i < needed.size(); ++i) {
    const auto& [key, cell] = needed[i];
    auto tile_image = spare_backed_image(std::move(cell_images[i]), scratch.spare);
    if (drawing) scratch.composed[key] = tile_image->id;
    editor.overlay_tiles[key] = Tile{std::move(tile_image), static_cast<std::uint32_t>(cell.x),
                                     static_cast<std::uint32_t>(cell.y), cell.width, cell.height};
  }
}

}  // namespace nesk::studio::editor
