#include "core/document/text.h"

#include <algorithm>
#include <cmath>

#include "core/document/curve_flattening.h"
#include "core/document/embedded_font.h"
#include "core/document/nonzero_coverage.h"
#include "core/document/numeric.h"
#include "core/document/path.h"
#include "core/unicode.h"

namespace nesk::core {
namespace {

// A glyph box beyond this many cells is not drawn: its grid would not fit in memory.
constexpr std::int64_t kMaxGlyphCells = std::int64_t{1} << 26;

struct TextScale {
  float scale = 0;        // pixels per font unit, both directions
  float line_height = 0;  // pixels from one baseline to the next
  float ascent = 0;       // pixels from the box top to the first baseline
};

TextScale text_scale(const FontMetrics& m, float size) {
  const float px = size * 1.25f;
  TextScale t;
  t.scale = px / static_cast<float>(m.ascent - m.descent);
  t.line_height = static_cast<float>(m.line_gap) * t.scale + px;
  t.ascent = static_cast<float>(m.ascent) * t.scale;
  return t;
}

// What each glyph reuses from the last one within a call.
struct GlyphScratch {
  Path outline;
  NonZeroCoverage coverage;
};

struct Target {
  Bitmap& canvas;
  IntRect canvas_origin;
  IntRect clip;
  std::uint8_t r, g, b;
};

void draw_glyph(const GlyphOutline& glyph, float s, float gx, float gy, const Target& target, GlyphScratch& scratch) {
  const float tx = std::trunc(gx);
  const float ty = std::trunc(gy);
  const float fx = gx - tx;
  const float fy = gy - ty;
  const std::int32_t left = to_i32_saturating(std::floor(fx + static_cast<float>(glyph.x_min) * s) + tx);
  const std::int32_t top = to_i32_saturating(std::floor(fy - static_cast<float>(glyph.y_max) * s) + ty);
  const std::int32_t right = to_i32_saturating(std::ceil(fx + static_cast<float>(glyph.x_max) * s) + tx);
  const std::int32_t bottom = to_i32_saturating(std::ceil(fy - static_cast<float>(glyph.y_min) * s) + ty);
  const std::int64_t columns = std::max<std::int64_t>(std::int64_t{right} - left, 0);
  const std::int64_t rows = std::max<std::int64_t>(std::int64_t{bottom} - top, 0);
  if (columns == 0 || rows == 0 || columns * rows > kMaxGlyphCells) return;

  // Only cells inside both the clip and the canvas are written, so a careless caller cannot
  // reach past the pixel buffer.
  const IntRect& clip = target.clip;
  const IntRect& origin = target.canvas_origin;
  const std::int64_t x_from = std::max({std::int64_t{left}, std::int64_t{clip.x}, std::int64_t{origin.x}});
  const std::int64_t x_to = std::min({std::int64_t{left} + columns, std::int64_t{clip.x} + clip.width,
                                      std::int64_t{origin.x} + target.canvas.width});
  const std::int64_t y_from = std::max({std::int64_t{top}, std::int64_t{clip.y}, std::int64_t{origin.y}});
  const std::int64_t y_to = std::min({std::int64_t{top} + rows, std::int64_t{clip.y} + clip.height,
                                      std::int64_t{origin.y} + target.canvas.height});
  if (x_from >= x_to || y_from >= y_to) return;

  const float left_f = static_cast<float>(left);
  const float top_f = static_cast<float>(top);
  const auto map_x = [&](float u) { return u * s + gx - left_f; };
  const auto map_y = [&](float v) { return gy - v * s - top_f; };
  // The contours of some glyphs overlap (a ligature's letters, a hook or a stroke added to a
  // letter): like strokes, they are filled as their union, not as the sum of their areas, which
  // would darken the edges where they overlap. A contour runs on while each segment starts where
  // the last one ended.
  Path& path = scratch.outline;
  path.clear();
  Point end{};
  const auto chord_to = [&](float x, float y) {
    end = {x, y};
    path.line_to(end);
  };
  for (const OutlineSegment& e : glyph.segments) {
    const Point from{map_x(e.x0), map_y(e.y0)};
    if (path.empty() || from != end) {
      path.close();
      path.move_to(from);
      end = from;
    }
    switch (e.kind) {
      case OutlineSegment::Kind::line:
        chord_to(map_x(e.x1), map_y(e.y1));
        break;
      case OutlineSegment::Kind::quadratic:
        flatten_quadratic(from.x, from.y, map_x(e.c0x), map_y(e.c0y), map_x(e.x1), map_y(e.y1), chord_to);
        break;
      case OutlineSegment::Kind::cubic:
        flatten_cubic(from.x, from.y, map_x(e.c0x), map_y(e.c0y), map_x(e.c1x), map_y(e.c1y), map_x(e.x1),
                      map_y(e.y1), chord_to);
        break;
    }
  }
  path.close();
  scratch.coverage.start(path, 0, static_cast<std::uint32_t>(rows));
  const std::span<const double> coverage =
      scratch.coverage.next_rows(0, static_cast<std::uint32_t>(columns), static_cast<std::uint32_t>(rows));

  for (std::int64_t py = y_from; py < y_to; ++py) {
    const double* cells = coverage.data() + (py - top) * columns;
    std::uint8_t* pixels = target.canvas.pixels.data() + ((py - origin.y) * target.canvas.width) * 4;
    for (std::int64_t px = x_from; px < x_to; ++px) {
      // The value is never negative, so the conversion's truncation is the floor.
      const auto alpha = static_cast<std::uint8_t>(std::min(255.0, std::max(0.0, std::fabs(cells[px - left]) * 255.0)));
      if (alpha == 0) continue;
      blend_pixel(pixels + (px - origin.x) * 4, target.r, target.g, target.b, alpha);
    }
  }
}

}  // namespace

std::pair<float, float> measure_text(std::string_view utf8, float size) {
  return measure_text(embedded_font(), utf8, size);
}

void draw_text(Bitmap& canvas, IntRect canvas_origin, IntRect clip, float x, float y, std::string_view text,
               float size, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  draw_text(embedded_font(), canvas, canvas_origin, clip, x, y, text, size, r, g, b);
}

std::pair<float, float> measure_text(const Font* font, std::string_view utf8, float size) {
  const std::u32string characters = to_scalars(utf8);
  if (font == nullptr) return {static_cast<float>(characters.size()) * size, size};
  const TextScale t = text_scale(font->metrics(), size);
  float widest = 0.0f;
  float line = 0.0f;
  std::size_t lines = 1;
  for (const char32_t c : characters) {
    if (c == U'\n') {
      widest = std::fmax(widest, line);
      line = 0.0f;
      ++lines;
      continue;
    }
    line += static_cast<float>(font->advance(font->glyph_index(c))) * t.scale;
  }
  widest = std::fmax(widest, line);
  return {std::ceil(widest) + 2.0f, std::ceil(t.line_height * static_cast<float>(lines)) + 2.0f};
}

void draw_text(const Font* font, Bitmap& canvas, IntRect canvas_origin, IntRect clip, float x, float y,
               std::string_view text, float size, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  if (font == nullptr) return;
  const TextScale t = text_scale(font->metrics(), size);
  const Target target{canvas, canvas_origin, clip, r, g, b};
  // Reused from glyph to glyph within this call; nothing survives the call.
  GlyphScratch scratch;
  GlyphOutline outline;

  const std::u32string characters = to_scalars(text);
  std::size_t line = 0;
  float pen = x;
  int previous = -1;
  for (const char32_t c : characters) {
    if (c == U'\n') {
      ++line;
      pen = x;
      previous = -1;
      continue;
    }
    const float baseline = y + t.ascent + static_cast<float>(line) * t.line_height;
    const int glyph = font->glyph_index(c);
    if (previous >= 0) pen += static_cast<float>(font->kerning(previous, glyph)) * t.scale;
    if (font->outline(glyph, outline)) draw_glyph(outline, t.scale, pen, baseline, target, scratch);
    pen += static_cast<float>(font->advance(glyph)) * t.scale;
    previous = glyph;
  }
}

}  // namespace nesk::core
