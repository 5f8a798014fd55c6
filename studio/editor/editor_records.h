#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include "core/document/document.h"
#include "core/document/geometry.h"
#include "ui/image/pixel_image.h"

namespace nesk::studio::editor {

// The eight grips of a rectangle, in hit-test priority order.
enum class Handle : std::uint8_t { TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left };
inline constexpr std::array<Handle, 8> ALL_HANDLES = {Handle::TopLeft, Handle::Top,        Handle::TopRight,
                                                     Handle::Right,   Handle::BottomRight, Handle::Bottom,
                                                     Handle::BottomLeft, Handle::Left};

// The handle's point on the rectangle (sums in 32-bit integers, then floats).
core::Point handle_point(const core::IntRect& rect, Handle handle);

// The pointer gesture in progress, with the document state at the press for those that edit.
namespace gesture {
struct ResizeCrop {
  core::DocumentState before;
  Handle handle;
};
struct ResizeAnnotation {
  std::size_t index;
  core::DocumentState before;
  Handle handle;
};
struct Idle {};
struct DragRegion {
  core::Point anchor;  // window pixels, whole numbers
};
struct Draw {
  core::DocumentState before;  // the last annotation of the list is being drawn
};
struct Move {
  core::DocumentState before;
  core::Point start;  // image pixels
  std::size_t index;
};
}  // namespace gesture

using Gesture = std::variant<gesture::ResizeCrop, gesture::ResizeAnnotation, gesture::Idle, gesture::DragRegion,
                             gesture::Draw, gesture::Move>;

// What an open text entry will change.
struct NewText {};
struct ExistingText {
  std::size_t index;
  // The annotation as it was when the entry opened: an undo or redo since may have put another
  // one at the index, and the entry must not write into that.
  core::Annotation original;
};
using TextTarget = std::variant<NewText, ExistingText>;

// The open text entry; its text field belongs to the host.
struct TextEdit {
  TextTarget target;
  core::Point pos;  // image pixels
};

inline constexpr std::uint32_t IMAGE_TILE_SIZE = 1024;
inline constexpr std::uint32_t OVERLAY_TILE_SIZE = 256;

// One piece of a captured image, ready to draw: straight RGBA with an image id of its own.
struct Tile {
  std::shared_ptr<const ui::PixelImage> image;
  std::uint32_t x = 0;
  std::uint32_t y = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

using TileList = std::shared_ptr<const std::vector<Tile>>;

// Rendered annotations by overlay grid cell (column, row), ordered by column then row.
using OverlayTiles = std::map<std::pair<std::int32_t, std::int32_t>, Tile>;

// Cuts an image into tiles of at most IMAGE_TILE_SIZE, rows top to bottom, columns left to right.
TileList make_tiles(const core::Bitmap& image);

}  // namespace nesk::studio::editor
