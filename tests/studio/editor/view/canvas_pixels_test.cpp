/*
 * Checks the canvas as the real offscreen renderer draws it, once at scale 1 and once at 1.25. An
 * editor is set over an opaque 400x300 picture with a 200x150 crop at (50, 40) and one line
 * annotation. Its overlay tiles are refreshed and the canvas is painted into a device-sized shot.
 * The shot is saved as a PNG and compared pixel by pixel with core::render_cropped.
 */
#include <gtest/gtest.h>

#include "../command_fixture.h"
#include "core/document/render.h"
#include "offscreen.h"
#include "studio/editor/view/canvas_paint.h"
#include "studio/editor/view/overlay_refresh.h"

// The canvas drawn by the real renderer: image tiles 1:1 in device pixels and the overlay equal
// to the exported picture inside the crop, at scale 1 and 1.25.
namespace nesk::studio::editor {
namespace {

class CanvasPixels : public CommandFixture, public ::testing::WithParamInterface<float> {};

TEST_P(CanvasPixels, TilesAreOneToOneAndTheOverlayEqualsTheExport) {
  const float scale = GetParam();
  ui::testing::Offscreen& offscreen = ui::testing::Offscreen::shared();
  ASSERT_TRUE(offscreen.ok());
  core::Bitmap picture = testing::noisy_picture(400, 300);
  // Sets the fourth byte of each pixel to 255, making the picture opaque. Only the first three
  // bytes are compared below.
  for (std::size_t i = 3; i < picture.pixels.size(); i += 4) picture.pixels[i] = 255;
  const auto image = std::make_shared<const core::Bitmap>(picture);

  DesktopCapture d;
  d.monitors = {{{0, 0, 400, 300}, nullptr}};
  d.size = {400, 300};
  d.image = image;
  Editor e(std::move(d), english(), L"C:\\data", design::Palette{}, scale, core::CaptureMode::Region, host, ui::Instant{});
  load_capture(e, image, {50, 40, 200, 150});
  e.tool = core::Tool::Brush;
  core::Annotation line = core::new_annotation(core::Tool::Line, 60, 60, 5, core::Rgb{230, 20, 40});
  line.x1 = 240;
  line.y1 = 170;
  e.document->annotations.push_back(line);
  // Marking the whole desktop dirty makes refresh_overlay_tiles redraw every tile before painting.
  e.dirty = core::IntRect{0, 0, 400, 300};
  OverlayScratch scratch;
  refresh_overlay_tiles(e, scratch, [](std::uint64_t) {});

  ui::DisplayList list;
  paint_canvas(canvas_frame(e, scale), list);
  // The logical size is 400 / scale, so the render is 400x300 device pixels at either scale, which
  // the asserts confirm.
  const core::Bitmap shot = offscreen.render(list, ui::Size{400 / scale, 300 / scale}, scale);
  ASSERT_EQ(shot.width, 400u);
  ASSERT_EQ(shot.height, 300u);
  ui::testing::save_png(shot, scale == 1 ? "editor_canvas_1.png" : "editor_canvas_1_25.png");

  const core::Bitmap expected = core::render_cropped(*e.document);
  std::size_t differ = 0;
  // Crop pixel (x, y) is shot pixel (50 + x, 40 + y) and starts at byte (y * 200 + x) * 4 of the
  // export. A 3-pixel margin along each crop edge is left out of the count.
  for (int y = 3; y < 147; ++y) {
    for (int x = 3; x < 197; ++x) {
      const ui::testing::Pixel got = ui::testing::pixel_at(shot, 50 + x, 40 + y);
      const std::uint8_t* want = &expected.pixels[(static_cast<std::size_t>(y) * 200 + x) * 4];
      differ += got.r != want[0] || got.g != want[1] || got.b != want[2];
    }
  }
  EXPECT_EQ(differ, 0u);
  // Outside the crop the desktop shows under the dim.
  const ui::testing::Pixel outside = ui::testing::pixel_at(shot, 10, 10);
  const std::uint8_t* bare = &picture.pixels[(10 * 400 + 10) * 4];
  // A pixel outside the crop must come out no brighter than the bare desktop, allowing 3 for
  // rounding.
  EXPECT_LT(outside.r + outside.g + outside.b, bare[0] + bare[1] + bare[2] + 3);
}

INSTANTIATE_TEST_SUITE_P(Scales, CanvasPixels, ::testing::Values(1.0f, 1.25f));

}  // namespace
}  // namespace nesk::studio::editor
