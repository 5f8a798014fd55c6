#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/document/geometry.h"
#include "ui/base/color.h"
#include "ui/base/geometry.h"
#include "ui/image/glass.h"
#include "ui/element/style.h"

namespace nesk::ui {

// A rounded rectangle with a fill and a border drawn inside its bounds. Radii are already
// clamped to half the short side.
struct QuadCommand {
  Rect bounds;
  Corners radii;
  std::optional<Hsla> background;
  Edges border_widths;
  Hsla border_color;
};

// One shadow of an element's list, for the rounded rectangle it belongs to.
struct ShadowCommand {
  Rect bounds;
  Corners radii;
  BoxShadow shadow;
};

// A path of lines and cubic Bézier curves in window coordinates, filled (non-zero winding)
// and/or stroked with round joins and caps.
struct PathVerb {
  enum class Kind { MoveTo, LineTo, CubicTo, Close };
  Kind kind = Kind::MoveTo;
  Point points[3];  // LineTo and MoveTo use the first; CubicTo two controls, then the end
};
struct PathCommand {
  std::vector<PathVerb> verbs;
  std::optional<Hsla> fill;
  float stroke_width = 0;
  Hsla stroke;
};

struct FillRectCommand {
  Rect bounds;
  Hsla color;
};

// Clips nest: each one is intersected with the clips around it. With radii (no more than half
// the short side) the clip is the rounded box, so that content sliding past a rounded end is cut
// along the curve.
struct PushClipCommand {
  Rect bounds;
  Corners radii;
};
struct PopClipCommand {};

// Everything up to the matching pop is drawn as a group at this opacity.
struct PushOpacityCommand {
  float opacity = 1;
};
struct PopOpacityCommand {};

// Single-style text laid out in its box: wrapped at the box's width, or one line, cut with
// "…" for Ellipsis.
struct TextCommand {
  Rect bounds;
  std::string text;
  Font font;
  Hsla color;
  TextWrap wrap = TextWrap::Wrap;
};

// How a scaled picture is sampled: smoothly, or each source pixel as a block of its own
// colour (a loupe that shows single pixels).
enum class ImageSampling { Smooth, Pixelated };

// A straight-alpha picture, the `source` part of it (image pixels; all of it when empty) drawn
// into `bounds`, cut to the rounded box when `radii` are set. The id names the pixels for the
// renderer, which uploads each id once and draws nothing for an id it was told to release.
// Renderers snap the drawn edges to whole device pixels, so that tiles laid side by side at
// fractional positions meet without seams.
struct ImageCommand {
  std::uint64_t id = 0;
  std::shared_ptr<const core::Bitmap> pixels;
  Rect bounds;
  Rect source;
  Corners radii;
  ImageSampling sampling = ImageSampling::Smooth;
};

// What lies under a glass: a picture in device pixels whose top left sits at (x, y) in the
// window's device pixels. The revision names the picture's content: its owner takes a new one
// whenever the pixels change, and no two backdrops share one (new_image_id() gives such
// numbers), since glass already made for a revision is drawn again without a look at the pixels.
struct GlassBackdrop {
  std::shared_ptr<const core::Bitmap> pixels;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint64_t revision = 0;
};

// Frosted glass over `bounds`: the backdrop blurred and tinted as `params` say, its corners
// rounded by `corner_radius` (no more than half the short side). Lengths in logical pixels.
struct GlassCommand {
  GlassBackdrop backdrop;
  Rect bounds;
  float corner_radius = 0;
  GlassParams params;
};

using DrawCommand = std::variant<QuadCommand, ShadowCommand, FillRectCommand, PushClipCommand, PopClipCommand,
                                 PushOpacityCommand, PopOpacityCommand, TextCommand, PathCommand, ImageCommand,
                                 GlassCommand>;

// What a frame draws, in drawing order. Renderers replay it and know nothing of elements.
using DisplayList = std::vector<DrawCommand>;

}  // namespace nesk::ui
