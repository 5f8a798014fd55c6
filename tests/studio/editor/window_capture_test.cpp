/*
 * Covers picking a window to capture and what the editor does when that window's picture arrives
 * or fails to. Each test builds an Editor through the fixture and drives the free functions
 * pick_window and on_frame_captured. It then checks the editor fields, the toast text and the
 * ordered calls the RecordingHost saw. Picking sets capturing_window, and every outcome of
 * on_frame_captured clears it again.
 */
#include "studio/editor/window_capture.h"

#include <gtest/gtest.h>

#include "command_fixture.h"

namespace nesk::studio::editor {
namespace {

using Calls = std::vector<std::string>;

TEST_F(CommandFixture, PickingAWindowSaysSoAndAsksTheHostToCaptureIt) {
  core::Settings s = english();
  s.cursor = true;
  Editor e = make(s);
  // The host is given the rectangle's top-left, even off the desktop at -200, and the cursor
  // setting adds "with cursor"; a null handle in the second half is still asked for.
  pick_window(e, WindowInfo{"Notes", {-200, 50, 900, 700}, reinterpret_cast<HWND>(0x1234)});
  EXPECT_TRUE(e.capturing_window);
  EXPECT_EQ(e.toast, "Capturing window…");
  EXPECT_EQ(host.calls, (Calls{"redraw", "capture window with cursor at -200,50"}));

  s.language = core::Language::Ru;
  s.cursor = false;
  Editor ru = make(s);
  // Clearing keeps the first editor's calls out of the second comparison.
  host.calls.clear();
  pick_window(ru, WindowInfo{"Notes", {3, 4, 5, 6}, nullptr});
  EXPECT_EQ(ru.toast, "Получаем окно…");
  EXPECT_EQ(host.calls, (Calls{"redraw", "capture window at 3,4"}));
}

TEST_F(CommandFixture, AWindowPictureIsScaledToFitAndKeptWhereTheWindowWasInsideTheDesktop) {
  const struct {
    const char* name;
    DesktopOrigin origin;
    DesktopSize size;
    std::uint32_t w, h;
    std::int32_t x, y;
    float zoom;
    core::Point offset;
  } cases[] = {
      {"wider than the desktop", {0, 0}, {1920, 1080}, 3000, 1000, 200, 50, 0.64f, {0, 50}},
      {"smaller: where it was", {0, 0}, {1920, 1080}, 400, 300, 120, 80, 1, {120, 80}},
      {"partly left of the desktop", {0, 0}, {1920, 1080}, 400, 300, -50, 100, 1, {0, 100}},
      {"partly above a desktop with a negative origin", {-1280, -200}, {3200, 1280}, 400, 300, -1000, -260, 1, {280, 0}},
      {"near the bottom-right: moved in", {0, 0}, {1920, 1080}, 400, 300, 1800, 900, 1, {1520, 780}},
  };
  // For example, 3000 wide on a 1920 desktop gives zoom 1920/3000 = 0.64 and x clamped to 0. At
  // 1800,900 a 400x300 picture is moved in to 1920-400, 1080-300. Against origin -1280,-200, the
  // point -1000,-260 becomes 280,-60 and then 280,0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Resetting the host lets each case expect only its own single redraw.
    host = RecordingHost{};
    Editor e = make();
    e.capture.origin = c.origin;
    e.capture.size = c.size;
    e.capturing_window = true;
    on_frame_captured(e, core::Bitmap{c.w, c.h, std::vector<std::uint8_t>(std::size_t{c.w} * c.h * 4, 9)}, c.x, c.y);
    EXPECT_FALSE(e.capturing_window);
    EXPECT_FLOAT_EQ(e.zoom, c.zoom);
    EXPECT_FLOAT_EQ(e.offset.x, c.offset.x);
    EXPECT_FLOAT_EQ(e.offset.y, c.offset.y);
    ASSERT_TRUE(e.document);
    EXPECT_EQ(e.document->crop, (core::IntRect{0, 0, c.w, c.h}));
    EXPECT_EQ(e.document->image->width, c.w);
    ASSERT_FALSE(e.capture_tiles->empty());
    EXPECT_EQ(e.capture_tiles->back().x + e.capture_tiles->back().width, c.w);
    EXPECT_FALSE(e.toast);
    EXPECT_EQ(host.calls, (Calls{"redraw"}));
  }
}

TEST_F(CommandFixture, AWindowPictureIsCopiedAtOnceUnderTheImmediatePolicy) {
  core::Settings s = english();
  s.copy = core::CopyPolicy::Immediate;
  Editor e = make(s);
  e.capturing_window = true;
  on_frame_captured(e, core::Bitmap{4, 3, std::vector<std::uint8_t>(48)}, 0, 0);
  // The copy is made before the redraw, and its toast replaces the absent one of a plain capture.
  EXPECT_EQ(host.calls, (Calls{"copy", "redraw"}));
  EXPECT_EQ(e.copied, 0u);
  EXPECT_EQ(e.toast, "Copied");
}

TEST_F(CommandFixture, AFailedWindowCaptureShowsTheErrorAndTheOverlayStays) {
  const struct {
    core::Language language;
    const char* toast;
  } cases[] = {{core::Language::En, "Window unavailable · Window has closed: Invalid window handle. (os error 1400)"},
               {core::Language::Ru, "Окно недоступно · Window has closed: Invalid window handle. (os error 1400)"}};
  for (const auto& c : cases) {
    host = RecordingHost{};
    core::Settings s = english();
    s.language = c.language;
    Editor e = make(s);
    e.capturing_window = true;
    // The toast joins the localized heading to the error's message and detail, and nothing of the
    // overlay is replaced.
    on_frame_captured(e, core::Error{"Window has closed", {"Invalid window handle. (os error 1400)"}}, 10, 10);
    EXPECT_FALSE(e.capturing_window);
    EXPECT_EQ(e.toast, c.toast);
    EXPECT_EQ(e.stage(), EditorStage::Overlay);
    EXPECT_EQ(e.zoom, 1);
    EXPECT_TRUE(e.capture_tiles->empty());
    EXPECT_EQ(host.calls, (Calls{"redraw"}));
  }
}

}  // namespace
}  // namespace nesk::studio::editor
