// render_region of one 256 x 256 tile under a blur of size 40, under a pixelation and under
// crossing brush strokes and arrows, and of a whole 3840 x 2160 picture with 20 mixed annotations. Baselines, measured in the same run: a
// copy of the tile's working area (the tile grown by the blur's margin) and of the whole
// picture into memory that was already touched, so page faults of fresh memory count for
// neither side.

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/document/blur.h"
#include "core/document/render.h"
#include "screenshot.h"
#include "timing.h"

namespace {

using namespace nesk::core;

Annotation mark(Tool kind, float x0, float y0, float x1, float y1, float size) {
  Annotation a = new_annotation(kind, x0, y0, size, Rgb{230, 60, 40});
  a.x1 = x1;
  a.y1 = y1;
  return a;
}

// Copies `area` of the image into `out`, whose memory stays allocated and touched between runs.
void warm_copy(const Bitmap& image, IntRect area, std::vector<std::uint8_t>& out) {
  out.resize(std::size_t{area.width} * area.height * 4);
  for (std::uint32_t y = 0; y < area.height; ++y) {
    const std::uint8_t* from = image.pixels.data() + ((static_cast<std::size_t>(area.y) + y) * image.width + static_cast<std::size_t>(area.x)) * 4;
    std::copy_n(from, std::size_t{area.width} * 4, out.data() + std::size_t{y} * area.width * 4);
  }
}

void report(const char* name, const Document& document, IntRect area, IntRect baseline_area, int runs) {
  std::size_t sink = 0;
  std::vector<std::uint8_t> copy;
  warm_copy(*document.image, baseline_area, copy);
  Bitmap out;
  render_region_into(document, area, out);  // the first call sizes the output and scratch memory
  const nesk::bench::Spread rendered = nesk::bench::spread_seconds(runs, [&] {
    render_region_into(document, area, out);
    sink += out.pixels.size();
  });
  const nesk::bench::Spread copied =
      nesk::bench::spread_seconds(runs, [&] { warm_copy(*document.image, baseline_area, copy); });
  std::printf("render_bench: %-34s %8.3f ms (min %.3f, max %.3f) | warm copy of %ux%u %7.3f ms | ratio %5.1f%s\n",
              name, rendered.median * 1e3, rendered.min * 1e3, rendered.max * 1e3, baseline_area.width,
              baseline_area.height, copied.median * 1e3, rendered.median / copied.median, sink == 0 ? " (empty)" : "");
}

}  // namespace

int main() {
  Document document;
  document.image = std::make_shared<const Bitmap>(nesk::bench::noisy_desktop(3840, 2160, 99));
  document.crop = {0, 0, 3840, 2160};
  const IntRect tile{1024, 768, 256, 256};

  document.annotations = {mark(Tool::Blur, 800, 600, 1600, 1200, 40)};
  report("256 x 256 tile under blur 40", document, tile, inflate_rect(tile, blur_margin(40)), 31);

  document.annotations = {mark(Tool::Pixelate, 800, 600, 1600, 1200, 16)};
  report("256 x 256 tile under pixelation 16", document, tile, inflate_rect(tile, blur_margin(16)), 31);

  // Strokes that wind back over themselves and arrows whose heads meet the shaft: the tile's
  // rows are full of overlapping outline edges.
  document.annotations.clear();
  for (int i = 0; i < 6; ++i) {
    const float x = 1000.0f + 20.0f * i, y = 760.0f + 45.0f * i;
    Annotation a = mark(i % 3 == 2 ? Tool::Highlighter : Tool::Brush, x, y, x, y, 4.0f + 5.0f * i);
    auto& points = a.points.edit();
    for (int k = 1; k < 400; ++k) {
      const float t = k * 0.05f;
      points.push_back({x + 120 * std::sin(t * (1.0f + 0.3f * i)) + 2 * k * 0.15f, y + 60 * std::sin(t * 1.7f)});
    }
    document.annotations.push_back(a);
  }
  for (int i = 0; i < 8; ++i) {
    const float x = 1010.0f + 30.0f * i, y = 1000.0f - 25.0f * i;
    document.annotations.push_back(mark(Tool::Arrow, x, y, x + 90 - 20.0f * i, y - 150 + 10.0f * i, 2.0f + i));
  }
  report("256 x 256 tile of strokes, arrows", document, tile, tile, 31);

  document.annotations.clear();
  const Tool kinds[] = {Tool::Rectangle, Tool::Ellipse, Tool::Line, Tool::Arrow, Tool::Blur,
                        Tool::Pixelate,  Tool::Text,    Tool::StepNumber, Tool::Brush, Tool::Highlighter};
  for (int i = 0; i < 20; ++i) {
    const float x = 150.0f + 180.0f * i, y = 200.0f + 80.0f * (i % 7);
    Annotation a = mark(kinds[i % 10], x, y, x + 300, y + 220, i % 10 == 4 ? 12.0f : 6.0f);
    if (a.kind == Tool::Text) {
      a.size = 28;
      a.text = "Release notes\nsecond line";
    }
    if (a.kind == Tool::StepNumber) a.size = 36;
    if (a.kind == Tool::Brush || a.kind == Tool::Highlighter) {
      auto& points = a.points.edit();
      for (int k = 1; k < 200; ++k) points.push_back({x + k * 1.5f, y + 40 * std::sin(k * 0.1f)});
    }
    document.annotations.push_back(a);
  }
  report("3840 x 2160 with 20 annotations", document, document.crop, document.crop, 7);
  return 0;
}
