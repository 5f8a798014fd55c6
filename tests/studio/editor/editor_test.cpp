/*
 * Tests the editor's construction and helpers on a desktop of two monitors, where the left one
 * lies at negative x. make_tiles is checked to cut a bitmap into tiles of at most 1024 pixels.
 * Other tests cover the toolbar anchor on the cursor's monitor and the highlight rectangle for
 * each mode and stage. They also check how invalidate grows dirty regions over blur filters, how a
 * mode switch is remembered or reported, and how cancelling a gesture restores its snapshot.
 */
#include "studio/editor/editor.h"

#include <gtest/gtest.h>

#include <cstring>

#include "recording_host.h"
#include "support/pictures.h"

namespace nesk::studio::editor {
namespace {

// Two monitors side by side, the left one at a negative x, with two windows.
DesktopCapture desktop(core::Point cursor) {
  DesktopCapture d;
  d.monitors = {{{-1280, 0, 1280, 1024}, nullptr}, {{0, 0, 1920, 1080}, nullptr}};
  // Listed topmost first; the highlight in Window mode uses "Top".
  d.windows = {{"Top", {100, 100, 400, 300}, nullptr}, {"Below", {-200, 50, 900, 700}, nullptr}};
  // The desktop runs from x = -1280 to 1920, so picture coordinates are desktop coordinates plus
  // 1280, and the width is 3200.
  d.origin = {-1280, 0};
  d.size = {3200, 1080};
  d.image = std::make_shared<const core::Bitmap>(testing::noisy_picture(3200, 1080));
  d.cursor = cursor;
  return d;
}

struct EditorFixture : ::testing::Test {
  Editor make(core::Point cursor = {200, 200}, float scale = 1) {
    return Editor(desktop(cursor), core::default_settings(), L"C:\\data", design::Palette{}, scale,
                  core::CaptureMode::Region, host, ui::Instant{});
  }
  RecordingHost host;
};

// Every pixel spells its own column and row, so a tile read from the wrong place shows.
core::Bitmap coordinate_picture(std::uint32_t width, std::uint32_t height) {
  // Four bytes per pixel hold the low and high bytes of x, then of y: pixel (1030, 5) is 0x06,
  // 0x04, 0x05, 0x00.
  core::Bitmap b{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4)};
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      std::uint8_t* p = &b.pixels[(std::size_t{y} * width + x) * 4];
      p[0] = static_cast<std::uint8_t>(x), p[1] = static_cast<std::uint8_t>(x >> 8);
      p[2] = static_cast<std::uint8_t>(y), p[3] = static_cast<std::uint8_t>(y >> 8);
    }
  }
  return b;
}

// 2500 × 1300 splits into rows of 1024 and 276 and columns of 1024, 1024 and 452, listed row by
// row.
TEST(EditorRecords, TilesCutRowsThenColumns) {
  const core::Bitmap picture = coordinate_picture(2500, 1300);
  const TileList tiles = make_tiles(picture);
  const std::vector<std::array<std::uint32_t, 4>> expected = {{0, 0, 1024, 1024},   {1024, 0, 1024, 1024}, {2048, 0, 452, 1024},
                                                              {0, 1024, 1024, 276}, {1024, 1024, 1024, 276}, {2048, 1024, 452, 276}};
  ASSERT_EQ(tiles->size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Tile& t = (*tiles)[i];
    EXPECT_EQ((std::array<std::uint32_t, 4>{t.x, t.y, t.width, t.height}), expected[i]) << i;
    const core::Bitmap& got = t.image->pixels;
    ASSERT_EQ(got.width, t.width);
    ASSERT_EQ(got.height, t.height);
    ASSERT_EQ(got.pixels.size(), std::size_t{t.width} * t.height * 4);
    // Each tile holds exactly the picture's pixels at its place.
    std::size_t wrong = 0;
    for (std::uint32_t y = 0; y < t.height; ++y) {
      // Compares each tile row with the picture row at (t.x, t.y + y); a miscounted stride or
      // offset changes the bytes.
      wrong += std::memcmp(&got.pixels[std::size_t{y} * t.width * 4],
                           &picture.pixels[((std::size_t{t.y} + y) * picture.width + t.x) * 4], std::size_t{t.width} * 4) != 0;
    }
    EXPECT_EQ(wrong, 0u) << "rows of tile " << i << " that differ from the picture";
  }
  // Tiles get distinct image ids even though they come from one picture.
  EXPECT_NE((*tiles)[0].image->id, (*tiles)[1].image->id);
}

// The anchor x is the centre of the chosen area in picture coordinates, and y is 18 scaled: 1280 +
// 960 for the right monitor, 640 for the left one, 27 at scale 1.5. Right edges are exclusive, so
// x = 1920 and y = 1050 on the 1024-high left monitor fall on no monitor and use the desktop's
// centre, 1600.
TEST_F(EditorFixture, ToolbarAnchorsOnTheCursorsMonitorOrTheWholeDesktop) {
  const struct {
    core::Point cursor;
    float scale;
    core::Point anchor;
  } cases[] = {{{200, 200}, 1, {1280 + 960, 18}},      // the right monitor
               {{-1280, 0}, 1.5f, {640, 27}},          // its top-left corner belongs to the left one
               {{1920, 10}, 1, {1600, 18}},            // the right edge belongs to none: the desktop
               {{-5, 1050}, 1, {1600, 18}}};           // below the shorter left monitor: none
  for (const auto& c : cases) {
    const Editor e = make(c.cursor, c.scale);
    EXPECT_EQ(e.toolbar_anchor.x, c.anchor.x) << c.cursor.x;
    EXPECT_EQ(e.toolbar_anchor.y, c.anchor.y) << c.cursor.x;
    EXPECT_EQ(e.pointer.x, c.cursor.x + 1280);
  }
}

TEST_F(EditorFixture, HighlightFollowsTheStageTheDragAndTheMode) {
  Editor e = make({200, 200});
  EXPECT_FALSE(highlight_rect(e)) << "Region mode before a drag dims everything";
  e.capture_mode = core::CaptureMode::Window;
  // Top's desktop x of 100 becomes 1380 in picture coordinates.
  EXPECT_EQ(highlight_rect(e), (core::IntRect{1380, 100, 400, 300}));  // the topmost window, moved by the origin
  e.capture_mode = core::CaptureMode::Screen;
  EXPECT_EQ(highlight_rect(e), (core::IntRect{1280, 0, 1920, 1080}));
  e.pointer = {-10, 5};
  // A pointer at x = -10 lies outside the desktop picture, so Screen mode highlights nothing.
  EXPECT_FALSE(highlight_rect(e));

  e.capture_mode = core::CaptureMode::Region;
  e.gesture = gesture::DragRegion{{100, 100}};
  e.pointer = {100, 100};
  EXPECT_EQ(highlight_rect(e), (core::IntRect{100, 100, 0, 0})) << "present even when empty";
  e.pointer = {4000, 50};
  // The drag rectangle is normalised and clamped to the desktop: x 100 to 3200 gives width 3100,
  // and y 50 to 100 gives height 50.
  EXPECT_EQ(highlight_rect(e), (core::IntRect{100, 50, 3100, 50}));

  e.document = core::Document{};
  e.document->crop = {10, 20, 30, 40};
  e.zoom = 0.5f;
  e.offset = {3, 4};
  // With a document, the crop is mapped to the view: 10 × 0.5 + 3 = 8, 20 × 0.5 + 4 = 14, 30 × 0.5
  // = 15, 40 × 0.5 = 20.
  EXPECT_EQ(highlight_rect(e), (core::IntRect{8, 14, 15, 20}));
}

TEST_F(EditorFixture, InvalidateGrowsOverFiltersWithinTheirBounds) {
  Editor e = make();
  invalidate(e, {5, 5, 0, 10});
  // A zero-width rectangle on an editor without a document leaves dirty unset.
  EXPECT_FALSE(e.dirty);
  e.document = core::Document{};
  e.document->crop = {0, 0, 1000, 800};
  core::Annotation blur = core::new_annotation(core::Tool::Blur, 100, 100, 9, core::Rgb{});
  blur.x1 = 400;
  blur.y1 = 300;
  e.document->annotations = {blur};
  // The 10 × 10 area lies inside the blur, so it grows by 38 on each side: 200 - 38 = 162 and 210
  // + 38 = 248, a width of 86.
  invalidate(e, {200, 200, 10, 10});
  // blur_margin(9) = 38 either side, within the blur's own bounds.
  EXPECT_EQ(e.dirty, (core::IntRect{162, 162, 86, 86}));
  invalidate(e, {700, 700, 5, 5});
  // (700, 700) is outside the blur, which spans 100 to 400 by 100 to 300, so it is added
  // unchanged: 162 to 705 gives 543.
  EXPECT_EQ(e.dirty, (core::IntRect{162, 162, 543, 543}));
}

TEST_F(EditorFixture, ModeSwitchRemembersOrSaysWhyNot) {
  Editor e = make();
  set_capture_mode(e, core::CaptureMode::Region);
  EXPECT_TRUE(host.calls.empty()) << "the mode already chosen: nothing, not even a redraw";
  set_capture_mode(e, core::CaptureMode::Window);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"remember mode", "redraw"}));
  EXPECT_FALSE(e.toast);
  host.mode_error = core::Error{"Access is denied. (os error 5)", {"cause"}};
  set_capture_mode(e, core::CaptureMode::Screen);
  // The mode still changes when remembering it fails; only the toast reports the failure.
  EXPECT_EQ(e.capture_mode, core::CaptureMode::Screen);
  EXPECT_EQ(e.toast, "Could not remember capture mode · Access is denied. (os error 5)");
  e.settings.language = core::Language::Ru;
  set_capture_mode(e, core::CaptureMode::Window);
  EXPECT_EQ(e.toast, "Не удалось запомнить режим · Access is denied. (os error 5)");
  // While a window capture is under way, a mode switch is ignored and nothing reaches the host.
  e.capturing_window = true;
  host.calls.clear();
  set_capture_mode(e, core::CaptureMode::Region);
  EXPECT_TRUE(host.calls.empty());
  EXPECT_EQ(e.capture_mode, core::CaptureMode::Window);
}

TEST_F(EditorFixture, CancellingAGesturePutsItsSnapshotBack) {
  Editor e = make();
  e.document = core::Document{};
  e.document->image = std::make_shared<const core::Bitmap>(core::Bitmap{50, 40, std::vector<std::uint8_t>(50u * 40 * 4)});
  e.document->crop = {0, 0, 50, 40};
  const core::DocumentState before = core::current_state(*e.document);
  e.document->annotations.push_back(core::new_annotation(core::Tool::Line, 1, 1, 4, core::Rgb{}));
  e.document->crop = {5, 5, 10, 10};
  e.gesture = gesture::Draw{before};
  // Cancelling puts back the snapshot's annotations and crop and repaints the whole restored crop.
  cancel_gesture(e);
  EXPECT_TRUE(std::holds_alternative<gesture::Idle>(e.gesture));
  EXPECT_TRUE(e.document->annotations.empty());
  EXPECT_EQ(e.document->crop, (core::IntRect{0, 0, 50, 40}));
  EXPECT_EQ(e.dirty, (core::IntRect{0, 0, 50, 40}));
  host.calls.clear();
  cancel_gesture(e);
  EXPECT_TRUE(host.calls.empty()) << "Idle: nothing, no redraw";
}

TEST(UnionBounds, EmptyListsGiveTheEmptyRectangle) {
  // With nothing to unite, the result is the zero rectangle at the origin.
  EXPECT_EQ(union_bounds({}, {}), (core::IntRect{0, 0, 0, 0}));
}

}  // namespace
}  // namespace nesk::studio::editor
