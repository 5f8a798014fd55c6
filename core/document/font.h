#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/error.h"

namespace nesk::core {

// Vertical metrics in font units; descent is negative below the baseline.
struct FontMetrics {
  int ascent = 0;
  int descent = 0;
  int line_gap = 0;
};

// One segment of a glyph outline in font units, y growing upward. A line uses the two end points,
// a quadratic curve adds (c0x, c0y), a cubic curve adds both control points.
struct OutlineSegment {
  enum class Kind : std::uint8_t { line, quadratic, cubic };
  Kind kind = Kind::line;
  float x0 = 0, y0 = 0;
  float c0x = 0, c0y = 0;
  float c1x = 0, c1y = 0;
  float x1 = 0, y1 = 0;
};

// A glyph's closed contours and their bounding box as the font records it.
struct GlyphOutline {
  int x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  std::vector<OutlineSegment> segments;
};

// A parsed TrueType font (face 0). Read-only once parsed, so one instance may serve every thread.
class Font {
 public:
  // The bytes are not copied and must outlive the font.
  static Result<Font> parse(std::span<const std::uint8_t> bytes);

  Font(Font&&) noexcept;
  Font& operator=(Font&&) noexcept;
  ~Font();

  FontMetrics metrics() const;
  // The glyph for a character; the missing-glyph glyph (0) when the font lacks it.
  int glyph_index(char32_t character) const;
  int advance(int glyph) const;
  // Pair kerning from the 'kern' table alone, in font units.
  int kerning(int left_glyph, int right_glyph) const;
  // Fills outline with the glyph's contours, each one closed; false when the glyph draws nothing.
  bool outline(int glyph, GlyphOutline& outline) const;

 private:
  struct Data;
  explicit Font(std::unique_ptr<Data> data);
  std::unique_ptr<Data> data_;
};

}  // namespace nesk::core
