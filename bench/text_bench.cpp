// Glyphs per second of draw_text for a paragraph at sizes 16 and 48 (median of repeated runs).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/document/embedded_font.h"
#include "core/document/text.h"
#include "timing.h"

namespace {

using nesk::core::Bitmap;
using nesk::core::IntRect;

constexpr const char* kParagraph =
    "The quick brown fox jumps over the lazy dog. Pack my box with\n"
    "five dozen liquor jugs! Sphinx of black quartz, judge my vow:\n"
    "0123456789 (a + b) * c = d; \"quoted\" & 'single' #tags @home\n"
    "Screenshots keep their arrows, boxes and notes crisp at every\n"
    "zoom, while the text of each note is drawn glyph by glyph.\n";

// Every byte except a newline counts as one glyph, spaces included, so "ab\nc" gives 3.
std::size_t glyph_count(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return c != '\n'; }));
}

void run(float size, int runs) {
  const std::string text = kParagraph;
  const auto [width, height] = nesk::core::measure_text(text, size);
  // measure_text sizes the canvas to the paragraph, and it is filled with 255 in every channel
  // before timing.
  Bitmap canvas{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), {}};
  canvas.pixels.assign(std::size_t{canvas.width} * canvas.height * 4, 255);
  const IntRect whole{0, 0, canvas.width, canvas.height};

  std::vector<double> rates;
  for (int i = 0; i < runs; ++i) {
    // Each run draws until at least 50 ms have passed, so the clock's resolution does not matter.
    std::size_t glyphs = 0;
    const auto start = std::chrono::steady_clock::now();
    std::chrono::duration<double> elapsed{};
    do {
      // Each pass redraws onto the same canvas, with the whole canvas passed as both rectangles.
      nesk::core::draw_text(canvas, whole, whole, 1.25f, 0.5f, text, size, 20, 30, 200);
      glyphs += glyph_count(text);
      elapsed = std::chrono::steady_clock::now() - start;
    } while (elapsed.count() < 0.05);
    // The rate divides by the loop's full elapsed time, so the glyph_count calls and clock reads
    // inside the loop are counted as well.
    rates.push_back(static_cast<double>(glyphs) / elapsed.count());
  }
  std::printf("text_bench: size %2.0f: %10.0f glyphs/s (median of %d runs, %zu glyphs per paragraph)\n", size,
              nesk::bench::median(rates), runs, glyph_count(text));
}

}  // namespace

int main() {
  // Without the embedded font the program exits with 1 before any timing.
  if (nesk::core::embedded_font() == nullptr) {
    std::fprintf(stderr, "text_bench: the embedded font is missing\n");
    return 1;
  }
  // Each size gets 15 runs, and run prints their median.
  for (const float size : {16.0f, 48.0f}) run(size, 15);
  return 0;
}
