/*
 * Turns the editor's canvas state into display-list commands. canvas_frame copies everything
 * painting needs into a CanvasFrame: the tiles, the capture image, the highlight, the selection
 * mapped to window pixels, and the flags. paint_canvas then draws from the frame alone. Frame
 * rectangles are physical pixels, divided by scale into logical units as commands are emitted.
 * During a region drag a loupe shows the pixels around the pointer, placed by loupe_origin.
 */
#include "studio/editor/view/canvas_paint.h"

#include <algorithm>
#include <cmath>

#include "core/document/annotation_geometry.h"
#include "core/document/text.h"
#include "ui/image/pixel_image.h"

namespace nesk::studio::editor {
namespace {

// The loupe's size in logical pixels equals the 11 cells times the 7-pixel cell size.
constexpr float LOUPE_SIZE = 77;
constexpr float LOUPE_CELL = 7;
constexpr int LOUPE_CELLS = 11;

// Physical to logical: x 300 at scale 1.5 becomes 200.
ui::Rect to_logical(const CanvasFrame& f, float x, float y, float w, float h) {
  return {x / f.scale, y / f.scale, w / f.scale, h / f.scale};
}

void draw_tile(const CanvasFrame& f, const Tile& t, float x, float y, float w, float h, ui::DisplayList& list) {
  // The aliasing constructor shares ownership of the tile's image while pointing at its pixels, so
  // the bitmap stays alive as long as the command.
  std::shared_ptr<const core::Bitmap> pixels(t.image, &t.image->pixels);
  list.push_back(ui::ImageCommand{t.image->id, std::move(pixels), to_logical(f, x, y, w, h), {}, {}});
}

void fill(const CanvasFrame& f, core::IntRect r, ui::Hsla colour, ui::DisplayList& list) {
  // An empty rectangle emits no command, which lets paint_canvas pass dim bands of zero size.
  if (core::rect_is_empty(r)) return;
  list.push_back(ui::FillRectCommand{
      to_logical(f, static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width), static_cast<float>(r.height)),
      colour});
}

void outline(const CanvasFrame& f, core::IntRect r, float width, ui::DisplayList& list) {
  list.push_back(ui::QuadCommand{
      to_logical(f, static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width), static_cast<float>(r.height)),
      {}, std::nullopt, ui::Edges::all(width), f.accent});
}

void handles(const CanvasFrame& f, core::IntRect box, ui::DisplayList& list) {
  for (Handle h : ALL_HANDLES) {
    // Each handle is a 7×7 logical square centred on its handle point.
    const core::Point p = handle_point(box, h);
    list.push_back(ui::QuadCommand{{p.x / f.scale - 3.5f, p.y / f.scale - 3.5f, 7, 7},
                                   ui::Corners::all(2.5f),
                                   ui::rgb(0xF5FBFF),
                                   ui::Edges::all(1),
                                   f.accent});
  }
}

// NaN becomes 0; other values are clamped into the int32 range before the cast. The upper bound is
// the largest float below 2^31.
std::int32_t to_i32(float v) {
  if (std::isnan(v)) return 0;
  return static_cast<std::int32_t>(std::clamp(v, -2147483648.0f, 2147483520.0f));
}

void loupe(const CanvasFrame& f, ui::DisplayList& list) {
  const core::Bitmap& image = *f.desktop_image;
  // With an empty desktop image there is no loupe.
  if (image.width == 0 || image.height == 0) return;
  const ui::Point o = loupe_origin(f);
  const std::int32_t px = to_i32(f.pointer.x), py = to_i32(f.pointer.y);
  // The 11 × 11 pixels around the pointer, edges repeated, drawn enlarged as blocks.
  auto cells = std::make_shared<core::Bitmap>(
      core::Bitmap{LOUPE_CELLS, LOUPE_CELLS, std::vector<std::uint8_t>(LOUPE_CELLS * LOUPE_CELLS * 4)});
  for (int r = 0; r < LOUPE_CELLS; ++r) {
    for (int c = 0; c < LOUPE_CELLS; ++c) {
      // Offsets from -5 to 5 around the pointer are clamped to the image, in 64 bits so the sum
      // cannot overflow. At pointer (0,0), the five left columns repeat column 0.
      const std::int64_t sx = std::clamp<std::int64_t>(std::int64_t{px} + c - 5, 0, image.width - 1);
      const std::int64_t sy = std::clamp<std::int64_t>(std::int64_t{py} + r - 5, 0, image.height - 1);
      const std::uint8_t* src = image.pixels.data() + (static_cast<std::size_t>(sy) * image.width + sx) * 4;
      std::uint8_t* dst = cells->pixels.data() + (static_cast<std::size_t>(r) * LOUPE_CELLS + c) * 4;
      dst[0] = src[0], dst[1] = src[1], dst[2] = src[2], dst[3] = 255;
    }
  }
  const std::uint8_t* centre = cells->pixels.data() + (5 * LOUPE_CELLS + 5) * 4;
  // These are the Rec. 709 luma weights. A centre brighter than 140 gets dark markers; otherwise
  // the markers are light.
  const float luma = 0.2126f * centre[0] + 0.7152f * centre[1] + 0.0722f * centre[2];
  list.push_back(ui::ImageCommand{f.loupe_id, cells, {o.x, o.y, LOUPE_SIZE, LOUPE_SIZE}, {}, ui::Corners::all(14),
                                  ui::ImageSampling::Pixelated});
  const ui::Hsla marker = luma > 140 ? ui::rgba(0x000000DB) : ui::rgba(0xFFFFFFDB);
  // Four short ticks frame the centre cell, which spans 35 to 42 in the loupe, without covering
  // it.
  list.push_back(ui::FillRectCommand{{o.x + 32, o.y + 38, 3, 1}, marker});
  list.push_back(ui::FillRectCommand{{o.x + 42, o.y + 38, 3, 1}, marker});
  list.push_back(ui::FillRectCommand{{o.x + 38, o.y + 32, 1, 3}, marker});
  list.push_back(ui::FillRectCommand{{o.x + 38, o.y + 42, 1, 3}, marker});
}

// The loupe goes gap past the pointer, flips to the other side when it would not fit, is clamped,
// then snapped to whole physical pixels. For example, p 500, gap 22, extent 560: 607 > 560, so v =
// 401; at scale 1.25 this becomes 400.8.
float loupe_axis(float p, float gap, float extent, float scale) {
  float v = p + gap;
  if (p + gap + 85 > extent) v = p - gap - LOUPE_SIZE;
  v = std::clamp(v, 4.0f, std::max(extent - 81, 4.0f));
  return std::round(v * scale) / scale;
}

}  // namespace

CanvasFrame canvas_frame(const Editor& editor, float scale) {
  CanvasFrame f;
  for (const auto& [key, tile] : editor.overlay_tiles) f.overlay.push_back(tile);
  f.desktop_tiles = editor.desktop_tiles;
  f.capture_tiles = editor.capture_tiles;
  f.desktop_image = editor.capture.image;
  f.bounds = {0, 0, editor.capture.size.width, editor.capture.size.height};
  f.accent = editor.palette.accent;
  f.highlight = highlight_rect(editor);
  // A non-positive scale falls back to 1, so the divisions in to_logical never divide by zero.
  f.scale = scale > 0 ? scale : 1;
  f.offset = editor.offset;
  f.zoom = editor.zoom;
  f.pointer = editor.pointer;
  f.editing = editor.stage() == EditorStage::Editing;
  f.handles = f.editing && editor.tool == core::Tool::Select;
  // The loupe shows only while picking in region mode during a region drag, and only with an
  // image.
  f.loupe = !f.editing && editor.capture_mode == core::CaptureMode::Region &&
            std::holds_alternative<gesture::DragRegion>(editor.gesture) && f.desktop_image;
  if (f.editing && editor.selection && *editor.selection < editor.document->annotations.size()) {
    const core::IntRect b = core::annotation_bounds(editor.document->annotations[*editor.selection], core::measure_text);
    // Image bounds are mapped to window pixels by zoom and offset, rounded and saturated. x 10 at
    // zoom 2 with offset 5 gives 25. A NaN or non-positive size gives 0.
    const auto sat_i = [](float v) { return to_i32(std::round(v)); };
    const auto sat_u = [](float v) {
      if (!(v > 0)) return std::uint32_t{0};
      return static_cast<std::uint32_t>(std::min(std::round(v), 4294967040.0f));
    };
    f.selection = core::IntRect{sat_i(static_cast<float>(b.x) * editor.zoom + editor.offset.x),
                                sat_i(static_cast<float>(b.y) * editor.zoom + editor.offset.y),
                                sat_u(static_cast<float>(b.width) * editor.zoom),
                                sat_u(static_cast<float>(b.height) * editor.zoom)};
  }
  return f;
}

// The gap is 22 logical pixels across and 24 down.
ui::Point loupe_origin(const CanvasFrame& f) {
  const float w = static_cast<float>(f.bounds.width) / f.scale, h = static_cast<float>(f.bounds.height) / f.scale;
  return {loupe_axis(f.pointer.x / f.scale, 22, w, f.scale), loupe_axis(f.pointer.y / f.scale, 24, h, f.scale)};
}

void paint_canvas(const CanvasFrame& f, ui::DisplayList& list) {
  // Desktop tiles sit at their own positions; capture and overlay tiles are scaled by zoom and
  // shifted by offset.
  if (f.desktop_tiles) {
    for (const Tile& t : *f.desktop_tiles) {
      draw_tile(f, t, static_cast<float>(t.x), static_cast<float>(t.y), static_cast<float>(t.width),
                static_cast<float>(t.height), list);
    }
  }
  const auto document_tile = [&](const Tile& t) {
    draw_tile(f, t, f.offset.x + f.zoom * static_cast<float>(t.x), f.offset.y + f.zoom * static_cast<float>(t.y),
              f.zoom * static_cast<float>(t.width), f.zoom * static_cast<float>(t.height), list);
  };
  if (f.capture_tiles) {
    for (const Tile& t : *f.capture_tiles) document_tile(t);
  }
  for (const Tile& t : f.overlay) document_tile(t);

  ui::Hsla dim = ui::rgb(0x09111C);
  dim.a = f.editing ? 0.43f : 0.16f;
  // When there is no highlight, or it lies outside the bounds, the whole canvas is dimmed.
  const core::IntRect r = f.highlight ? core::intersect_rect(*f.highlight, f.bounds) : core::IntRect{};
  if (f.highlight && !core::rect_is_empty(r)) {
    const std::int32_t W = static_cast<std::int32_t>(core::rect_right(f.bounds));
    const std::int32_t H = static_cast<std::int32_t>(core::rect_bottom(f.bounds));
    const std::int32_t right = static_cast<std::int32_t>(core::rect_right(r));
    const std::int32_t bottom = static_cast<std::int32_t>(core::rect_bottom(r));
    // Four bands surround the highlight. With bounds 1000×800 and a highlight at (100,50) sized
    // 200×100, the top band is rows 0 to 50 and the bottom band 150 to 800, both full width.
    // Between them, the left band is x 0 to 100 and the right band 300 to 1000.
    fill(f, core::rect_from_corners(0, 0, W, r.y), dim, list);
    fill(f, core::rect_from_corners(0, bottom, W, H), dim, list);
    fill(f, core::rect_from_corners(0, r.y, r.x, bottom), dim, list);
    fill(f, core::rect_from_corners(right, r.y, W, bottom), dim, list);
    outline(f, r, 1.25f, list);
    // Handles go on the selection when there is one, otherwise on the highlight.
    if (f.handles) {
      core::IntRect box = r;
      if (f.selection) {
        outline(f, *f.selection, 1, list);
        box = *f.selection;
      }
      handles(f, box, list);
    }
  } else {
    fill(f, f.bounds, dim, list);
  }
  // The loupe is added last, so it paints over everything else.
  if (f.loupe) loupe(f, list);
}

}  // namespace nesk::studio::editor
