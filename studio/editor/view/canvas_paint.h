#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "studio/editor/editor.h"
#include "ui/paint/display_list.h"

namespace nesk::studio::editor {

// What one paint of the canvas needs, copied out of the editor by the render so that painting
// never reads the editor. Rectangles in physical window pixels.
struct CanvasFrame {
  std::vector<Tile> overlay;
  TileList desktop_tiles;
  TileList capture_tiles;
  std::shared_ptr<const core::Bitmap> desktop_image;
  core::IntRect bounds;
  ui::Hsla accent;
  std::optional<core::IntRect> highlight;
  std::optional<core::IntRect> selection;
  float scale = 1;
  core::Point offset;
  float zoom = 1;
  core::Point pointer;
  bool editing = false;
  bool handles = false;
  bool loupe = false;
  // The loupe's enlarged pixels get an id of their own each frame.
  std::uint64_t loupe_id = 0;
};

CanvasFrame canvas_frame(const Editor& editor, float scale);

// The loupe's top-left corner in logical pixels, flipped to the pointer's other side near the
// window's right and bottom edges.
ui::Point loupe_origin(const CanvasFrame& frame);

// Desktop tiles, document tiles, dim, border, handles and loupe, bottom to top.
void paint_canvas(const CanvasFrame& frame, ui::DisplayList& list);

}  // namespace nesk::studio::editor
