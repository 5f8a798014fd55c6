#include "ui/win32/clip_surfaces.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "offscreen.h"
#include "ui/win32/layer_masking.h"

namespace nesk::ui::testing {
namespace {

using win32::ClipSurfaces;

using Sizes = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

Sizes sizes_of(const ClipSurfaces& surfaces) {
  Sizes out;
  for (const D2D1_SIZE_U size : surfaces.sizes()) out.emplace_back(size.width, size.height);
  return out;
}

class ClipSurfacesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Offscreen::shared().ok());
    kept_ = Offscreen::shared().keep_target({64, 64}, 1);
    ASSERT_NE(kept_, nullptr);
  }
  ID2D1RenderTarget* owner() { return kept_->target.target(); }

  std::unique_ptr<Offscreen::Kept> kept_;
};

TEST_F(ClipSurfacesTest, OneInSteadyUseIsKeptAsItIs) {
  ClipSurfaces surfaces;
  ID2D1BitmapRenderTarget* first = surfaces.get(owner(), 0, 300, 200);
  ASSERT_NE(first, nullptr);
  for (std::uint32_t frame = 0; frame < 3 * ClipSurfaces::kFrames; ++frame) {
    ASSERT_EQ(surfaces.get(owner(), 0, 300 - frame % 50, 200), first) << "frame " << frame;
    surfaces.end_frame();
  }
  EXPECT_EQ(sizes_of(surfaces), (Sizes{{320, 256}}));
}

// A large box cut once, then only small ones at that depth: the large surface goes once a whole
// round of frames needed less, and the next is as small as they need.
TEST_F(ClipSurfacesTest, OneLargerThanFramesNeedIsMadeAnewAtTheirSize) {
  ClipSurfaces surfaces;
  ASSERT_NE(surfaces.get(owner(), 0, 1000, 700), nullptr);
  for (std::uint32_t frame = 0; frame < 2 * ClipSurfaces::kFrames; ++frame) {
    ASSERT_NE(surfaces.get(owner(), 0, 40, 30), nullptr);
    surfaces.end_frame();
  }
  ASSERT_NE(surfaces.get(owner(), 0, 40, 30), nullptr);
  EXPECT_EQ(sizes_of(surfaces), (Sizes{{64, 64}}));
}

TEST_F(ClipSurfacesTest, OnesNoFrameUsedAreGivenBack) {
  ClipSurfaces surfaces;
  ASSERT_NE(surfaces.get(owner(), 0, 100, 100), nullptr);
  ASSERT_NE(surfaces.get(owner(), 1, 500, 500), nullptr);
  ASSERT_NE(surfaces.get(owner(), 2, 500, 500), nullptr);
  // Within two rounds of frames: the one they were made in counts as used.
  for (std::uint32_t frame = 0; frame < 2 * ClipSurfaces::kFrames; ++frame) {
    ASSERT_NE(surfaces.get(owner(), 0, 100, 100), nullptr);
    surfaces.end_frame();
  }
  EXPECT_EQ(sizes_of(surfaces), (Sizes{{128, 128}}));
  for (std::uint32_t frame = 0; frame < 2 * ClipSurfaces::kFrames; ++frame) surfaces.end_frame();
  EXPECT_TRUE(surfaces.sizes().empty());
}

// The renderer ends the surfaces' frames with its own: a window that stops drawing rounded clips
// keeps no surface for them.
TEST_F(ClipSurfacesTest, TheRendererGivesBackSurfacesItStoppedUsing) {
  const DisplayList rounded{PushClipCommand{{4, 4, 50, 40}, Corners::all(12)},
                            FillRectCommand{{0, 0, 64, 64}, rgb(0xFF0000)}, PopClipCommand{}};
  ASSERT_FALSE(Offscreen::shared().render(*kept_, rounded, 1).pixels.empty());
  if (!win32::layers_mask(owner())) {
    EXPECT_EQ(kept_->bitmaps.clip_surfaces.sizes().size(), 1u);
  }
  for (std::uint32_t frame = 0; frame < 2 * ClipSurfaces::kFrames; ++frame) {
    ASSERT_FALSE(Offscreen::shared().render(*kept_, DisplayList{}, 1).pixels.empty());
  }
  EXPECT_TRUE(kept_->bitmaps.clip_surfaces.sizes().empty());
}

}  // namespace
}  // namespace nesk::ui::testing
