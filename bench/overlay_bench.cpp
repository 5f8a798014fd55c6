// The capture editor's overlay refresh per pointer move while a brush crosses a 1200 x 1000 blur
// of size 9, 40 and 96 on a 3840 x 2160 capture, against a copy of the same cells (the least any
// refresh must do): once rendering every cell afresh, once composing onto the cells kept below
// the stroke and the tiles made earlier in the stroke.

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/document/geometry.h"
#include "studio/editor/editor.h"
#include "studio/editor/editor_export.h"
#include "studio/editor/view/overlay_refresh.h"
#include "null_editor_host.h"
#include "screenshot.h"
#include "timing.h"

namespace {

using namespace nesk;
using namespace nesk::studio;
using namespace nesk::studio::editor;

struct Figures {
  nesk::bench::Spread refresh;
  nesk::bench::Spread copy;
};

nesk::bench::Spread spread(const std::vector<double>& seconds) {
  const auto [low, high] = std::minmax_element(seconds.begin(), seconds.end());
  return {*low, nesk::bench::median(seconds), *high};
}

// Seconds per move over a stroke of `moves` moves across the blur.
Figures stroke(float blur_size, bool keep_bases, int moves) {
  nesk::bench::NullEditorHost host;
  const auto image = std::make_shared<const core::Bitmap>(bench::noisy_desktop(3840, 2160, 7));
  DesktopCapture d;
  d.monitors = {{{0, 0, 3840, 2160}, nullptr}};
  d.size = {3840, 2160};
  d.image = image;
  Editor e(std::move(d), core::default_settings(), L"C:\\data", design::Palette{}, 1, core::CaptureMode::Region, host,
           ui::Instant{});
  load_capture(e, image, {0, 0, 3840, 2160});
  core::Annotation blur = core::new_annotation(core::Tool::Blur, 1000, 500, blur_size, core::Rgb{});
  blur.x1 = 2200;
  blur.y1 = 1500;
  e.document->annotations.push_back(blur);
  OverlayScratch scratch;
  e.dirty = core::IntRect{0, 0, 3840, 2160};
  refresh_overlay_tiles(e, scratch, [](std::uint64_t) {});

  e.gesture = gesture::Draw{core::current_state(*e.document)};
  core::Annotation brush = core::new_annotation(core::Tool::Brush, 900, 600, 6, core::Rgb{10, 200, 30});
  brush.points = core::SharedPoints(std::vector<core::Point>{{900, 600}});
  e.document->annotations.push_back(brush);
  std::vector<double> refresh, copy;
  core::Bitmap cells;
  for (int i = 1; i <= moves; ++i) {
    const core::Point p{900.0f + 1400.0f * i / moves, 600.0f + 800.0f * i / moves};
    const core::Point prev = e.document->annotations.back().points.view().back();
    e.document->annotations.back().points.edit().push_back(p);
    const core::IntRect segment = core::inflate_rect(core::rect_from_points(prev.x, prev.y, p.x, p.y), 8);
    if (!keep_bases) scratch.drawing.reset(), scratch.bases.clear();
    // As in the window, the last frame still holds the tiles it drew while the next one refreshes.
    const auto last_frame = e.overlay_tiles;
    refresh.push_back(nesk::bench::median_seconds(1, [&] {
      if (!keep_bases) e.gesture = gesture::Idle{};
      e.dirty = segment;
      refresh_overlay_tiles(e, scratch, [](std::uint64_t) {});
    }));
    if (!keep_bases) e.gesture = gesture::Draw{core::current_state(*e.document)};
    // The baseline: the cells the segment touches copied out of the capture.
    const std::int32_t c0 = segment.x / 256 * 256, r0 = segment.y / 256 * 256;
    const core::IntRect span = core::intersect_rect(
        core::rect_from_corners(c0, r0, static_cast<std::int32_t>((core::rect_right(segment) + 255) / 256 * 256),
                                static_cast<std::int32_t>((core::rect_bottom(segment) + 255) / 256 * 256)),
        {0, 0, 3840, 2160});
    cells.width = span.width;
    cells.height = span.height;
    cells.pixels.resize(std::size_t{span.width} * span.height * 4);
    copy.push_back(nesk::bench::median_seconds(1, [&] {
      for (std::uint32_t row = 0; row < span.height; ++row) {
        std::copy_n(image->pixels.data() + ((std::size_t(span.y) + row) * 3840 + span.x) * 4, std::size_t{span.width} * 4,
                    cells.pixels.data() + std::size_t{row} * span.width * 4);
      }
    }));
  }
  return {spread(refresh), spread(copy)};
}

void print(const char* what, nesk::bench::Spread s) {
  std::printf("  %-22s %8.3f / %8.3f / %8.3f ms\n", what, s.min * 1e3, s.median * 1e3, s.max * 1e3);
}

}  // namespace

int main() {
  std::printf("overlay refresh per brush move across a 1200 x 1000 blur on 3840 x 2160 (min / median / max)\n");
  for (float size : {9.0f, 40.0f, 96.0f}) {
    const Figures fresh = stroke(size, false, 120);
    const Figures kept = stroke(size, true, 120);
    std::printf("blur %.0f:\n", size);
    print("render afresh", fresh.refresh);
    print("onto kept tiles", kept.refresh);
    print("copy of the cells", kept.copy);
    std::printf("  kept / copy (medians): %.2f\n", kept.refresh.median / kept.copy.median);
  }
  return 0;
}
