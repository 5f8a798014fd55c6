/*
 * Loads a TrueType font through stb_truetype and answers what text layout asks of it: vertical
 * metrics, glyph indices, advances, kerning and glyph outlines. parse first checks the table
 * directory against the byte count, then initialises the library, takes the typographic metrics
 * when the OS/2 table asks for them, and copies the 'kern' pairs into a vector sorted by key so
 * that kerning can binary-search it. The library's font info keeps a pointer to the given bytes
 * rather than a copy, so those bytes must outlive the Font. outline turns the library's vertex
 * list into line, quadratic and cubic segments whose contours are all closed.
 */
#include "core/document/font.h"

#include <algorithm>
#include <cstring>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace nesk::core {
namespace {

// Font tables store integers big-endian, most significant byte first.
std::uint32_t read_u32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}
std::uint16_t read_u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }

struct TableDirectory {
  bool fits = false;
  // fsSelection bit 7: the font asks for its typographic metrics.
  bool use_typo_metrics = false;
};

// The parser trusts every table offset, so the directory is checked against the byte count first:
// damaged bytes then give "no font" instead of reads past the end.
TableDirectory read_directory(std::span<const std::uint8_t> bytes) {
  TableDirectory directory;
  // The 12-byte header holds the table count at byte 4.
  if (bytes.size() < 12) return directory;
  const std::size_t count = read_u16(bytes.data() + 4);
  // Each table record is 16 bytes, with offset at +8 and length at +12; three tables need 12 + 48
  // = 60 bytes.
  if (bytes.size() < 12 + 16 * count) return directory;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* entry = bytes.data() + 12 + 16 * i;
    // Widened to 64 bits so that offset + length of two 32-bit values cannot wrap before the
    // comparison.
    const std::uint64_t offset = read_u32(entry + 8);
    const std::uint64_t length = read_u32(entry + 12);
    if (offset + length > bytes.size()) return directory;
    // fsSelection sits at byte 62 of the OS/2 table, so its two bytes need a length of at least
    // 64.
    if (std::memcmp(entry, "OS/2", 4) == 0 && length >= 64) {
      directory.use_typo_metrics = (read_u16(bytes.data() + offset + 62) & 0x80) != 0;
    }
  }
  directory.fits = true;
  return directory;
}

struct KernPair {
  std::uint32_t glyphs;  // left << 16 | right, the table's own sort key
  int value;
};

// Masking to 16 bits keeps one index from spilling into the other's half of the key.
std::uint32_t kern_key(int left, int right) {
  return static_cast<std::uint32_t>(left & 0xFFFF) << 16 | static_cast<std::uint32_t>(right & 0xFFFF);
}

}  // namespace

struct Font::Data {
  stbtt_fontinfo info{};
  FontMetrics metrics;
  std::vector<KernPair> kerning;  // sorted by glyphs
};

Font::Font(std::unique_ptr<Data> data) : data_(std::move(data)) {}
Font::Font(Font&&) noexcept = default;
Font& Font::operator=(Font&&) noexcept = default;
Font::~Font() = default;

Result<Font> Font::parse(std::span<const std::uint8_t> bytes) {
  const TableDirectory directory = read_directory(bytes);
  if (!directory.fits) return Error{"The font file is damaged", {}};
  auto data = std::make_unique<Data>();
  // A single font only: in a collection face 0 would not start at the first byte.
  const int offset = stbtt_GetFontOffsetForIndex(bytes.data(), 0);
  // Any non-zero offset, including the library's failure value, is refused.
  if (offset != 0 || !stbtt_InitFont(&data->info, bytes.data(), offset)) {
    return Error{"The font file is not a TrueType font", {}};
  }

  FontMetrics& m = data->metrics;
  stbtt_GetFontVMetrics(&data->info, &m.ascent, &m.descent, &m.line_gap);
  // Overwrites the values just read from the horizontal header.
  if (directory.use_typo_metrics) {
    stbtt_GetFontVMetricsOS2(&data->info, &m.ascent, &m.descent, &m.line_gap);
  }

  // Only the 'kern' table: the library's pair lookup would also consult GPOS.
  const int pairs = stbtt_GetKerningTableLength(&data->info);
  if (pairs > 0) {
    std::vector<stbtt_kerningentry> entries(static_cast<std::size_t>(pairs));
    // Trimmed to the count the library actually wrote.
    entries.resize(static_cast<std::size_t>(stbtt_GetKerningTable(&data->info, entries.data(), pairs)));
    data->kerning.reserve(entries.size());
    for (const stbtt_kerningentry& e : entries) data->kerning.push_back({kern_key(e.glyph1, e.glyph2), e.advance});
    // Sorted with the same comparison that kerning's lower_bound uses; with duplicate keys the
    // first one found wins.
    std::sort(data->kerning.begin(), data->kerning.end(),
              [](const KernPair& a, const KernPair& b) { return a.glyphs < b.glyphs; });
  }
  return Font(std::move(data));
}

FontMetrics Font::metrics() const { return data_->metrics; }

int Font::glyph_index(char32_t character) const {
  return stbtt_FindGlyphIndex(&data_->info, static_cast<int>(character));
}

int Font::advance(int glyph) const {
  int advance = 0;
  int bearing = 0;
  stbtt_GetGlyphHMetrics(&data_->info, glyph, &advance, &bearing);
  return advance;
}

int Font::kerning(int left_glyph, int right_glyph) const {
  const std::uint32_t key = kern_key(left_glyph, right_glyph);
  const auto& pairs = data_->kerning;
  const auto it = std::lower_bound(pairs.begin(), pairs.end(), key,
                                   [](const KernPair& pair, std::uint32_t k) { return pair.glyphs < k; });
  // A pair missing from the table gives 0.
  return it != pairs.end() && it->glyphs == key ? it->value : 0;
}

bool Font::outline(int glyph, GlyphOutline& outline) const {
  outline.segments.clear();
  // A glyph without a box gives false and no segments.
  if (!stbtt_GetGlyphBox(&data_->info, glyph, &outline.x_min, &outline.y_min, &outline.x_max, &outline.y_max)) {
    return false;
  }
  stbtt_vertex* vertices = nullptr;
  const int count = stbtt_GetGlyphShape(&data_->info, glyph, &vertices);

  // Each contour ends where it began: the coverage sums rely on every row's edges cancelling.
  float start_x = 0, start_y = 0, x = 0, y = 0;
  // Adds the line back to the contour's start when the pen ended elsewhere.
  auto close_contour = [&] {
    if (x != start_x || y != start_y) {
      outline.segments.push_back({OutlineSegment::Kind::line, x, y, 0, 0, 0, 0, start_x, start_y});
    }
  };
  for (int i = 0; i < count; ++i) {
    const stbtt_vertex& v = vertices[i];
    const float to_x = v.x, to_y = v.y;
    const float cx = v.cx, cy = v.cy, cx1 = v.cx1, cy1 = v.cy1;
    switch (v.type) {
      case STBTT_vmove:
        // Closes the previous contour before a new one starts; at the first move the pen and start
        // are both (0, 0), so nothing is added.
        close_contour();
        start_x = to_x, start_y = to_y;
        break;
      case STBTT_vline:
        outline.segments.push_back({OutlineSegment::Kind::line, x, y, 0, 0, 0, 0, to_x, to_y});
        break;
      case STBTT_vcurve:
        outline.segments.push_back({OutlineSegment::Kind::quadratic, x, y, cx, cy, 0, 0, to_x, to_y});
        break;
      case STBTT_vcubic:
        outline.segments.push_back({OutlineSegment::Kind::cubic, x, y, cx, cy, cx1, cy1, to_x, to_y});
        break;
      default:
        break;
    }
    // Every vertex, moves included, becomes the current point for the next segment.
    x = to_x, y = to_y;
  }
  close_contour();
  stbtt_FreeShape(&data_->info, vertices);
  // A glyph with a box but no drawable segments also gives false.
  return !outline.segments.empty();
}

}  // namespace nesk::core
