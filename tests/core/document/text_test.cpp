#include "core/document/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/document/embedded_font.h"
#include "core/unicode.h"

namespace nesk::core {
namespace {

const Font& font() {
  const Font* embedded = embedded_font();
  EXPECT_NE(embedded, nullptr);
  return *embedded;
}

float scale_at(float size) { return size * 1.25f / 2732.0f; }

float advance(char32_t c, float size) {
  return static_cast<float>(font().advance(font().glyph_index(c))) * scale_at(size);
}

Bitmap canvas(std::uint32_t width, std::uint32_t height, std::uint8_t fill = 0) {
  return Bitmap{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4, fill)};
}

const std::uint8_t* pixel(const Bitmap& b, std::uint32_t x, std::uint32_t y) {
  return b.pixels.data() + (std::size_t{y} * b.width + x) * 4;
}

IntRect whole(const Bitmap& b) { return IntRect{0, 0, b.width, b.height}; }

// Signed area enclosed by a glyph's outline in font units (Green's theorem; a quadratic segment adds
// two thirds of its control triangle to its chord's share).
double outline_area(const GlyphOutline& glyph) {
  double area = 0;
  for (const OutlineSegment& e : glyph.segments) {
    area += (double{e.x0} * e.y1 - double{e.x1} * e.y0) / 2;
    if (e.kind == OutlineSegment::Kind::quadratic) {
      area += ((double{e.c0x} - e.x0) * (double{e.y1} - e.y0) - (double{e.c0y} - e.y0) * (double{e.x1} - e.x0)) / 3;
    }
  }
  return area;
}

TEST(EmbeddedFont, IsLinkedAndReportsTypographicMetrics) {
  const Font* embedded = embedded_font();
  ASSERT_NE(embedded, nullptr);
  EXPECT_EQ(embedded->metrics().ascent, 2132);
  EXPECT_EQ(embedded->metrics().descent, -600);
  EXPECT_EQ(embedded->metrics().line_gap, 0);
  EXPECT_EQ(embedded_font(), embedded);  // parsed once
}

TEST(Font, DamagedBytesGiveNoFont) {
  const std::vector<std::uint8_t> short_bytes = {0, 1, 0, 0};
  EXPECT_FALSE(Font::parse(short_bytes).ok());
  // A directory that claims a table past the end.
  std::vector<std::uint8_t> bytes(64, 0);
  bytes[1] = 1, bytes[5] = 1;
  bytes[12] = 'h', bytes[13] = 'e', bytes[14] = 'a', bytes[15] = 'd', bytes[22] = 1;
  EXPECT_FALSE(Font::parse(bytes).ok());
}

TEST(MeasureText, TextBoxes) {
  struct Case {
    const char* text;
    float size;
    float width;
    float height;
  };
  const float a_cr = advance('a', 24) + advance('\r', 24);
  const Case cases[] = {
      {"", 24, 2, 32},
      {"A\n", 24, std::ceil(advance('A', 24)) + 2, 62},
      {"a\r\nb", 24, std::ceil(std::fmax(a_cr, advance('b', 24))) + 2, 62},
      {"\n\n", 16, 2, 62},
      // Measuring ignores kerning: a pair measures as the sum of its advances.
      {"AV", 48, std::ceil(advance('A', 48) + advance('V', 48)) + 2, 62},
  };
  for (const Case& c : cases) {
    const auto [width, height] = measure_text(c.text, c.size);
    EXPECT_EQ(width, c.width) << c.text;
    EXPECT_EQ(height, c.height) << c.text;
  }
  // The carriage return is a glyph of its line, not a break.
  EXPECT_GT(advance('\r', 24), 0.0f);
}

TEST(MeasureText, WithoutAFontEachCharacterIsOneSize) {
  EXPECT_EQ(measure_text(nullptr, "ab\nc\xC3\xA9", 10), std::make_pair(50.0f, 10.0f));
  Bitmap b = canvas(8, 8, 7);
  draw_text(nullptr, b, whole(b), whole(b), 0, 0, "ab", 10, 255, 0, 0);
  EXPECT_EQ(b, canvas(8, 8, 7));
}

// The last row that any glyph paints.
int lowest_painted_row(const Bitmap& b) {
  int lowest = -1;
  for (std::uint32_t y = 0; y < b.height; ++y) {
    for (std::uint32_t x = 0; x < b.width; ++x) {
      if (pixel(b, x, y)[3] != 0) lowest = static_cast<int>(y);
    }
  }
  return lowest;
}

TEST(DrawText, BaselinesAtSize16) {
  GlyphOutline h;
  ASSERT_TRUE(font().outline(font().glyph_index('H'), h));
  ASSERT_EQ(h.y_min, 0);  // H sits on the baseline
  // The first baseline is 2132 / 2732 * 20 = 15.61 below the top, the next one 20 further.
  Bitmap one = canvas(40, 60);
  draw_text(one, whole(one), whole(one), 2, 0, "H", 16, 0, 0, 0);
  EXPECT_EQ(lowest_painted_row(one), 15);
  Bitmap two = canvas(40, 60);
  draw_text(two, whole(two), whole(two), 2, 0, "H\nH", 16, 0, 0, 0);
  EXPECT_EQ(lowest_painted_row(two), 35);
}

TEST(DrawText, SpacePaintsNothing) {
  Bitmap b = canvas(64, 64, 9);
  draw_text(b, whole(b), whole(b), 3.5f, 2.25f, "   ", 40, 255, 255, 255);
  EXPECT_EQ(b, canvas(64, 64, 9));
}

TEST(DrawText, ClipEdgesAreExact) {
  const IntRect clip{13, 9, 30, 21};
  Bitmap full = canvas(64, 48, 40);
  draw_text(full, whole(full), whole(full), 4.3f, 1.7f, "Wg@", 28, 200, 10, 90);
  Bitmap clipped = canvas(64, 48, 40);
  draw_text(clipped, whole(clipped), clip, 4.3f, 1.7f, "Wg@", 28, 200, 10, 90);
  int changed = 0;
  for (std::uint32_t y = 0; y < 48; ++y) {
    for (std::uint32_t x = 0; x < 64; ++x) {
      const bool inside = static_cast<std::int32_t>(x) >= clip.x && x < clip.x + clip.width &&
                          static_cast<std::int32_t>(y) >= clip.y && y < clip.y + clip.height;
      static const std::uint8_t background[4] = {40, 40, 40, 40};
      const std::uint8_t* expected = inside ? pixel(full, x, y) : background;
      for (int c = 0; c < 4; ++c) ASSERT_EQ(pixel(clipped, x, y)[c], expected[c]) << x << "," << y;
      changed += inside && pixel(clipped, x, y)[0] != 40;
    }
  }
  EXPECT_GT(changed, 20);
}

TEST(DrawText, CanvasOriginOffsetsThePixels) {
  Bitmap at_zero = canvas(48, 48);
  draw_text(at_zero, whole(at_zero), whole(at_zero), 5.25f, 3, "Q", 24, 0, 0, 0);
  // The same image pixels on a canvas that starts at (100, 200).
  Bitmap shifted = canvas(48, 48);
  const IntRect origin{100, 200, 48, 48};
  draw_text(shifted, origin, origin, 105.25f, 203, "Q", 24, 0, 0, 0);
  EXPECT_EQ(shifted, at_zero);
}

TEST(DrawText, PositionsKeepTheirSubPixelFraction) {
  const auto draw_at = [](float x) {
    Bitmap b = canvas(64, 48);
    draw_text(b, whole(b), whole(b), x, 4, "o", 32, 0, 0, 0);
    return b;
  };
  const auto shifted_by_one = [](const Bitmap& b) {
    Bitmap out = canvas(b.width, b.height);
    for (std::uint32_t y = 0; y < b.height; ++y) {
      for (std::uint32_t x = 1; x < b.width; ++x) {
        std::copy_n(pixel(b, x - 1, y), 4, out.pixels.data() + (std::size_t{y} * b.width + x) * 4);
      }
    }
    return out;
  };
  const Bitmap at_10 = draw_at(10);
  // Whole-pixel moves shift the same pixels; half a pixel gives other pixels.
  EXPECT_EQ(draw_at(11), shifted_by_one(at_10));
  const Bitmap at_10_5 = draw_at(10.5f);
  EXPECT_NE(at_10_5, at_10);
  EXPECT_NE(at_10_5, shifted_by_one(at_10));
}

TEST(DrawText, GlyphCoverageMatchesOutlineArea) {
  for (const char32_t c : {U'O', U'e', U'8', U'W'}) {
    GlyphOutline glyph;
    ASSERT_TRUE(font().outline(font().glyph_index(c), glyph));
    const float size = 96;
    const double s = scale_at(size);
    const double area = std::abs(outline_area(glyph)) * s * s;

    Bitmap b = canvas(200, 200);
    const std::string text(1, static_cast<char>(c));
    draw_text(b, whole(b), whole(b), 20.3f, 10.6f, text, size, 0, 0, 0);
    double painted = 0;
    int edge_pixels = 0;
    for (std::size_t i = 3; i < b.pixels.size(); i += 4) {
      painted += b.pixels[i] / 255.0;
      edge_pixels += b.pixels[i] != 0 && b.pixels[i] != 255;
    }
    // Truncating alpha loses under one step at each partly covered pixel.
    EXPECT_LE(painted, area + 0.5) << text;
    EXPECT_GE(painted, area - edge_pixels / 255.0 - 0.5) << text;
    EXPECT_GT(area, 500) << text;
  }
}

// Coverage of each pixel of a width x height grid by the non-zero union of a glyph's contours,
// placed as draw_text places a glyph at (gx, gy) with `scale`: each pixel row is cut by 64 lines,
// along which the covered spans are exact. Curves are split into 16 chords each.
std::vector<double> union_coverage(const GlyphOutline& glyph, float scale, float gx, float gy, std::uint32_t width,
                                   std::uint32_t height) {
  struct Edge {
    double x0, y0, x1, y1;
  };
  std::vector<Edge> edges;
  const auto to_image = [&](double u, double v) { return std::pair{gx + u * scale, gy - v * scale}; };
  for (const OutlineSegment& e : glyph.segments) {
    constexpr int kChords = 16;
    auto [px, py] = to_image(e.x0, e.y0);
    for (int k = 1; k <= kChords; ++k) {
      const double t = static_cast<double>(k) / kChords, u = 1 - t;
      double x = e.x1, y = e.y1;
      if (e.kind == OutlineSegment::Kind::quadratic) {
        x = u * u * e.x0 + 2 * u * t * e.c0x + t * t * e.x1;
        y = u * u * e.y0 + 2 * u * t * e.c0y + t * t * e.y1;
      } else if (e.kind == OutlineSegment::Kind::cubic) {
        x = u * u * u * e.x0 + 3 * u * u * t * e.c0x + 3 * u * t * t * e.c1x + t * t * t * e.x1;
        y = u * u * u * e.y0 + 3 * u * u * t * e.c0y + 3 * u * t * t * e.c1y + t * t * t * e.y1;
      }
      const auto [qx, qy] = to_image(x, y);
      edges.push_back({px, py, qx, qy});
      px = qx, py = qy;
    }
  }
  // Edges by the pixel rows they reach.
  std::vector<std::vector<Edge>> by_row(height);
  for (const Edge& e : edges) {
    const double top = std::max(0.0, std::min(e.y0, e.y1)), bottom = std::min<double>(height, std::max(e.y0, e.y1));
    for (double row = std::floor(top); row < bottom; row += 1) by_row[static_cast<std::size_t>(row)].push_back(e);
  }
  constexpr int kLines = 64;
  std::vector<double> coverage(std::size_t{width} * height, 0.0);
  std::vector<std::pair<double, int>> crossings;
  for (std::uint32_t row = 0; row < height; ++row) {
    for (int line = 0; line < kLines; ++line) {
      const double y = row + (line + 0.5) / kLines;
      crossings.clear();
      for (const Edge& e : by_row[row]) {
        if ((e.y0 <= y) == (e.y1 <= y)) continue;
        crossings.push_back({e.x0 + (y - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0), e.y1 > e.y0 ? 1 : -1});
      }
      std::sort(crossings.begin(), crossings.end());
      int winding = 0;
      for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
        winding += crossings[i].second;
        if (winding == 0) continue;
        // The span between two crossings is inside: each pixel gets its share of it.
        const double a = std::clamp(crossings[i].first, 0.0, static_cast<double>(width));
        const double b = std::clamp(crossings[i + 1].first, 0.0, static_cast<double>(width));
        for (double x = std::floor(a); x < b; x += 1) {
          coverage[row * width + static_cast<std::size_t>(x)] += (std::min(b, x + 1) - std::max(a, x)) / kLines;
        }
      }
    }
  }
  return coverage;
}

// Where a glyph's contours overlap (as in the letters of a ligature, or a hook added to a letter),
// its pixels hold their union, never the sum of their areas: checked over every glyph the
// interface's languages and their punctuation use, and those of the font known to overlap.
TEST(DrawText, GlyphsCoverTheUnionOfTheirContours) {
  std::u32string characters = U"\u2026\u00b7\u2014\u2013\u2116\u00ab\u00bb\u201c\u201d\u201e\u2018\u2019\u2022\u00d7"
                              U"\u0152\u0153\u0172\u0162\u2020";
  for (char32_t c = 0x21; c < 0x7F; ++c) characters += c;
  for (char32_t c = 0x400; c < 0x460; ++c) characters += c;
  const float size = 48;
  const float x = 6.3f, y = 4.6f;
  const float ascent = static_cast<float>(font().metrics().ascent) * scale_at(size);
  for (const char32_t c : characters) {
    GlyphOutline glyph;
    if (!font().outline(font().glyph_index(c), glyph)) continue;
    Bitmap b = canvas(96, 80);
    draw_text(b, whole(b), whole(b), x, y, *to_utf8(std::wstring(1, static_cast<wchar_t>(c))), size, 0, 0, 0);
    const std::vector<double> expected = union_coverage(glyph, scale_at(size), x, y + ascent, b.width, b.height);
    double worst = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      worst = std::max(worst, std::fabs(b.pixels[i * 4 + 3] / 255.0 - std::min(1.0, expected[i])));
    }
    // Truncated alpha and the reference's lines leave a few steps; a sum of overlapping contours
    // is off by a large share of a pixel along their overlap.
    EXPECT_LE(worst, 8 / 255.0) << "U+" << std::hex << static_cast<std::uint32_t>(c);
  }
}

}  // namespace
}  // namespace nesk::core
