/*
 * Tests whole-desktop capture and single-window capture against the fake platform, and calls the
 * two enumeration callbacks directly. capture_desktop starts a session for every monitor before it
 * reads any frame. It then places each frame into one picture spanning the union of the monitor
 * rectangles, offset by that union's top-left corner, and pixels no monitor covers stay zero.
 * Failures are checked for their text and for every started session being closed. The window tests
 * cover the checks made before any item exists, and how the delivered frame size sets the picture.
 */
#include <gtest/gtest.h>

#include "capture_fixture.h"
#include "studio/capture/capture_enumeration.h"
#include "studio/capture/desktop_capture.h"
#include "support/painted_window.h"

namespace nesk::studio {
namespace {

using testing::FakeItemScript;

// The fixture adds a way to script monitors, on top of the checks CaptureTest already makes at
// teardown.
class DesktopCaptureTest : public CaptureTest {
 protected:
  // Registers a monitor in the enumerated list and also as a scripted capture item under the same
  // handle value.
  void add_monitor(std::uintptr_t handle, core::IntRect rect, const FakeItemScript& script) {
    fake.monitors.push_back(MonitorInfo{rect, monitor_handle(handle)});
    fake.items[handle] = script;
  }
};

// The RGBA pixel at (x, y).
std::array<std::uint8_t, 4> pixel_at(const core::Bitmap& image, std::uint32_t x, std::uint32_t y) {
  // Pixels are row-major at 4 bytes each, with no row padding.
  const std::uint8_t* p = image.pixels.data() + (std::size_t{y} * image.width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

// The fake delivers BGRA, so swapping bytes 0 and 2 gives the RGBA the picture should hold.
std::array<std::uint8_t, 4> rgba_pattern(std::uint8_t seed, std::uint32_t x, std::uint32_t y) {
  const auto bgra = testing::fake_pattern(seed, x, y);
  return {bgra[2], bgra[1], bgra[0], bgra[3]};
}

TEST_F(DesktopCaptureTest, TwoMonitorsWithANegativeOriginAndAGap) {
  // Left monitor taller and left of the origin; the right one shorter with a 6-pixel gap.
  add_monitor(1, core::IntRect{-20, -4, 20, 16}, FakeItemScript::sized(20, 16, 10));
  // The right monitor lands at x 6 - (-20) = 26 and y 0 - (-4) = 4 in the picture, so columns 20
  // to 25 form the gap.
  add_monitor(2, core::IntRect{6, 0, 13, 9}, FakeItemScript::sized(13, 9, 70));
  // The cursor and windows are returned as given, in desktop coordinates, without shifting by the
  // origin.
  fake.cursor = POINT{-3, 5};
  fake.windows = {WindowInfo{"Editor", core::IntRect{1, 1, 5, 5}, window_handle(0x99)}};
  core::Result<DesktopCapture> capture = capture_desktop(true, fake.platform());
  ASSERT_TRUE(capture.ok()) << capture.error().full_text();
  const DesktopCapture& desktop = capture.value();
  EXPECT_EQ(desktop.origin, (DesktopOrigin{-20, -4}));
  EXPECT_EQ(desktop.size, (DesktopSize{39, 16}));
  EXPECT_EQ(desktop.cursor, (core::Point{-3, 5}));
  EXPECT_EQ(desktop.monitors, fake.monitors);
  EXPECT_EQ(desktop.windows, fake.windows);
  const core::Bitmap& image = *desktop.image;
  ASSERT_EQ(image.width, 39u);
  ASSERT_EQ(image.height, 16u);
  for (std::uint32_t y = 0; y < 16; ++y) {
    for (std::uint32_t x = 0; x < 39; ++x) {
      std::array<std::uint8_t, 4> expected{0, 0, 0, 0};
      // The left monitor fills columns 0 to 19 on all 16 rows.
      if (x < 20) expected = rgba_pattern(10, x, y);
      // The right monitor fills columns 26 to 38 on rows 4 to 12. Everything else, including the
      // gap, stays zero.
      if (x >= 26 && y >= 4 && y < 13) expected = rgba_pattern(70, x - 26, y - 4);
      ASSERT_EQ(pixel_at(image, x, y), expected) << x << "," << y;
    }
  }
  // Both sessions received cursor flag true, and both were closed after their frames were read.
  EXPECT_EQ(fake.cursor_flags, (std::vector<bool>{true, true}));
  EXPECT_EQ(fake.sessions_closed.load(), 2);
}

TEST_F(DesktopCaptureTest, OneMonitorAtANegativePositionIsThePicture) {
  add_monitor(1, core::IntRect{-30, -10, 11, 7}, FakeItemScript::sized(11, 7, 4));
  core::Result<DesktopCapture> capture = capture_desktop(false, fake.platform());
  ASSERT_TRUE(capture.ok()) << capture.error().full_text();
  // A single monitor's rectangle is the whole union, so the origin is its own top-left corner,
  // however negative.
  EXPECT_EQ(capture.value().origin, (DesktopOrigin{-30, -10}));
  EXPECT_EQ(capture.value().size, (DesktopSize{11, 7}));
  EXPECT_TRUE(shows_pattern(*capture.value().image, 4));
  // The cursor could not be read.
  EXPECT_EQ(capture.value().cursor, (core::Point{0, 0}));
  EXPECT_EQ(fake.cursor_flags, std::vector<bool>{false});
}

TEST_F(DesktopCaptureTest, EveryMonitorStartsBeforeAnyFrameIsRead) {
  add_monitor(1, core::IntRect{0, 0, 5, 5}, FakeItemScript::sized(5, 5));
  FakeItemScript silent = FakeItemScript::sized(5, 5);
  // The second monitor never delivers and drops its handler, so its read fails at once instead of
  // timing out.
  silent.arrivals = 0;
  silent.drop_handler = true;
  add_monitor(2, core::IntRect{5, 0, 5, 5}, silent);
  core::Result<DesktopCapture> capture = capture_desktop(false, fake.platform());
  ASSERT_FALSE(capture.ok());
  // Two sessions started but only one frame taken: both sessions existed before the first read.
  EXPECT_EQ(fake.sessions_started.load(), 2);
  EXPECT_EQ(fake.frames_taken.load(), 1);
  EXPECT_EQ(fake.sessions_closed.load(), 2);
}

TEST_F(DesktopCaptureTest, AFrameOfTheWrongSizeMeansTheLayoutChanged) {
  // Monitor 1 claims 8x8, but its item delivers 8x6. A frame whose size differs from its monitor
  // rectangle is reported as a layout change.
  add_monitor(1, core::IntRect{0, 0, 8, 8}, FakeItemScript::sized(8, 6));
  add_monitor(2, core::IntRect{8, 0, 8, 8}, FakeItemScript::sized(8, 8));
  core::Result<DesktopCapture> capture = capture_desktop(false, fake.platform());
  ASSERT_FALSE(capture.ok());
  // The first frame fails the check, and the loop stops there.
  EXPECT_EQ(capture.error().full_text(), "Display layout changed during capture");
  // The second session, never read, is closed too.
  EXPECT_EQ(fake.sessions_closed.load(), 2);
  EXPECT_EQ(fake.pools_closed.load(), 2);
}

TEST_F(DesktopCaptureTest, TheFirstFailingStartStopsTheLoop) {
  add_monitor(1, core::IntRect{0, 0, 4, 4}, FakeItemScript::sized(4, 4));
  FakeItemScript failing = FakeItemScript::sized(4, 4);
  // Item creation fails for the second monitor. The third is never tried, and the first, which had
  // already started, is closed.
  failing.create_result = E_ACCESSDENIED;
  add_monitor(2, core::IntRect{4, 0, 4, 4}, failing);
  add_monitor(3, core::IntRect{8, 0, 4, 4}, FakeItemScript::sized(4, 4));
  core::Result<DesktopCapture> capture = capture_desktop(false, fake.platform());
  ASSERT_FALSE(capture.ok());
  EXPECT_EQ(capture.error().full_text(), hresult_error(E_ACCESSDENIED).full_text());
  // Only the first item was created, so the failing one counts as not created and the loop went no
  // further.
  EXPECT_EQ(fake.items_created.load(), 1);
  EXPECT_EQ(fake.sessions_started.load(), 1);
  EXPECT_EQ(fake.sessions_closed.load(), 1);
}

TEST_F(DesktopCaptureTest, AMonitorWithoutAnItemIsAnError) {
  FakeItemScript missing = FakeItemScript::sized(4, 4);
  // The factory call succeeds but gives no item.
  missing.item_missing = true;
  add_monitor(1, core::IntRect{0, 0, 4, 4}, missing);
  core::Result<DesktopCapture> capture = capture_desktop(false, fake.platform());
  ASSERT_FALSE(capture.ok());
  EXPECT_EQ(capture.error().full_text(), "Capture item missing");
}

TEST_F(DesktopCaptureTest, NoMonitorMeansNoActiveDisplay) {
  core::Result<DesktopCapture> capture = capture_desktop(false, fake.platform());
  ASSERT_FALSE(capture.ok());
  EXPECT_EQ(capture.error().full_text(), "No active display");
  // A monitor of zero width counts as no display, the same as having no monitor at all.
  fake.monitors = {MonitorInfo{core::IntRect{0, 0, 0, 5}, monitor_handle(1)}};
  capture = capture_desktop(false, fake.platform());
  EXPECT_EQ(capture.error().full_text(), "No active display");
}

TEST_F(DesktopCaptureTest, FailingApartmentEndsTheGrabAtOnce) {
  // RoInitialize fails, so nothing is uninitialised and no item is created.
  fake.initialize_result = RPC_E_CHANGED_MODE;
  add_monitor(1, core::IntRect{0, 0, 4, 4}, FakeItemScript::sized(4, 4));
  core::Result<DesktopCapture> capture = capture_desktop(false, fake.platform());
  ASSERT_FALSE(capture.ok());
  EXPECT_EQ(capture.error().full_text(), hresult_error(RPC_E_CHANGED_MODE).full_text());
  EXPECT_EQ(fake.uninitialize_calls.load(), 0);
  EXPECT_EQ(fake.items_created.load(), 0);
}

TEST_F(DesktopCaptureTest, AnAlreadyInitialisedThreadIsStillUninitialisedOnce) {
  // S_FALSE counts as success, so RoUninitialize is still called once.
  fake.initialize_result = S_FALSE;
  add_monitor(1, core::IntRect{0, 0, 4, 4}, FakeItemScript::sized(4, 4));
  core::Result<DesktopCapture> capture = capture_desktop(false, fake.platform());
  ASSERT_TRUE(capture.ok()) << capture.error().full_text();
  EXPECT_EQ(fake.uninitialize_calls.load(), 1);
}

TEST_F(DesktopCaptureTest, InteropFailureIsItsError) {
  // The item interop factory fails after the apartment was initialised, and the apartment is still
  // uninitialised.
  fake.factory_results[GRAPHICS_CAPTURE_ITEM_CLASS] = REGDB_E_CLASSNOTREG;
  add_monitor(1, core::IntRect{0, 0, 4, 4}, FakeItemScript::sized(4, 4));
  core::Result<DesktopCapture> capture = capture_desktop(false, fake.platform());
  ASSERT_FALSE(capture.ok());
  EXPECT_EQ(capture.error().full_text(), hresult_error(REGDB_E_CLASSNOTREG).full_text());
  EXPECT_EQ(fake.uninitialize_calls.load(), 1);
}

TEST_F(DesktopCaptureTest, UnsupportedCaptureEndsTheGrab) {
  fake.supported = false;
  add_monitor(1, core::IntRect{0, 0, 4, 4}, FakeItemScript::sized(4, 4));
  core::Result<DesktopCapture> capture = capture_desktop(false, fake.platform());
  ASSERT_FALSE(capture.ok());
  EXPECT_EQ(capture.error().full_text(), "Windows Graphics Capture unavailable");
}

TEST_F(DesktopCaptureTest, AUnionTooLargeToHoldIsAnErrorAndClosesEverySession) {
  // The first monitor alone is 2^31 wide and high and ends at 0, while the second ends at
  // INT32_MAX. The union therefore spans 2^32 - 1 pixels each way, too large for a picture. Both
  // sessions were already started and are both closed.
  add_monitor(1, core::IntRect{INT32_MIN, INT32_MIN, 0x80000000u, 0x80000000u}, FakeItemScript::sized(4, 4));
  add_monitor(2, core::IntRect{INT32_MAX - 4, INT32_MAX - 4, 4, 4}, FakeItemScript::sized(4, 4));
  core::Result<DesktopCapture> capture = capture_desktop(false, fake.platform());
  ASSERT_FALSE(capture.ok());
  EXPECT_EQ(capture.error().full_text(), "Could not acquire a frame");
  EXPECT_EQ(fake.sessions_started.load(), 2);
  EXPECT_EQ(fake.sessions_closed.load(), 2);
}

TEST(CollectMonitor, AppendsTheRectangleFromItsCorners) {
  std::vector<MonitorInfo> monitors;
  RECT rect{-1920, -200, 0, 880};
  // Called as an EnumDisplayMonitors callback, with the vector passed through LPARAM. Returning
  // true keeps enumeration going. Corners -1920, -200, 0, 880 give width 1920 and height 1080.
  EXPECT_TRUE(collect_monitor(reinterpret_cast<HMONITOR>(5), nullptr, &rect, reinterpret_cast<LPARAM>(&monitors)));
  ASSERT_EQ(monitors.size(), 1u);
  EXPECT_EQ(monitors[0], (MonitorInfo{core::IntRect{-1920, -200, 1920, 1080}, reinterpret_cast<HMONITOR>(5)}));
}

TEST(CollectWindow, SkipsTheDesktopAndThisProcessesWindowsAndGoesOn) {
  std::vector<WindowInfo> windows;
  // The desktop window is skipped, yet the call returns true, so enumeration continues.
  EXPECT_TRUE(collect_window(GetDesktopWindow(), reinterpret_cast<LPARAM>(&windows)));
  // A real window owned by this test process, so the own-process rule is tested with a live
  // handle.
  testing::PaintedWindow own(RECT{10, 10, 60, 60}, RGB(1, 2, 3));
  SetWindowTextW(own.handle(), L"Own");
  EXPECT_TRUE(collect_window(own.handle(), reinterpret_cast<LPARAM>(&windows)));
  EXPECT_TRUE(windows.empty());
}

class WindowCaptureTest : public CaptureTest {};

TEST_F(WindowCaptureTest, ClosedWindow) {
  // A window that no longer exists is rejected before any capture item is made.
  fake.window_exists = false;
  core::Result<core::Bitmap> picture = capture_window(script_window(FakeItemScript::sized(4, 4)), false, fake.platform());
  ASSERT_FALSE(picture.ok());
  EXPECT_EQ(picture.error().full_text(), "Window has closed");
  EXPECT_EQ(fake.items_created.load(), 0);
}

TEST_F(WindowCaptureTest, WindowThatRestrictsCapture) {
  // A display affinity of WDA_MONITOR refuses capture with a fixed message.
  fake.affinity = DWORD{WDA_MONITOR};
  core::Result<core::Bitmap> picture = capture_window(script_window(FakeItemScript::sized(4, 4)), false, fake.platform());
  ASSERT_FALSE(picture.ok());
  EXPECT_EQ(picture.error().full_text(), "This window restricts screen capture");
}

TEST_F(WindowCaptureTest, FailingAffinityQueryGoesOn) {
  // When the affinity query fails, capture goes ahead, and the cursor flag still reaches the
  // session.
  fake.affinity.reset();
  core::Result<core::Bitmap> picture =
      capture_window(script_window(FakeItemScript::sized(6, 3, 8)), true, fake.platform());
  ASSERT_TRUE(picture.ok()) << picture.error().full_text();
  EXPECT_TRUE(shows_pattern(picture.value(), 8));
  EXPECT_EQ(fake.cursor_flags, std::vector<bool>{true});
}

TEST_F(WindowCaptureTest, TheFrameIsTakenAtTheSizeDelivered) {
  FakeItemScript script = FakeItemScript::sized(10, 10, 6);
  // Content narrower than the 10x10 texture gives a 7 x 10 picture, so the delivered content size,
  // not the item size, sets the result.
  script.content_width = 7;
  core::Result<core::Bitmap> picture = capture_window(script_window(script), false, fake.platform());
  ASSERT_TRUE(picture.ok()) << picture.error().full_text();
  EXPECT_EQ(picture.value().width, 7u);
  EXPECT_EQ(picture.value().height, 10u);
}

TEST_F(WindowCaptureTest, ItemCreationFailureIsItsError) {
  FakeItemScript script = FakeItemScript::sized(4, 4);
  // Item creation for the window fails with E_INVALIDARG, which is returned as it is.
  script.create_result = E_INVALIDARG;
  core::Result<core::Bitmap> picture = capture_window(script_window(script), false, fake.platform());
  ASSERT_FALSE(picture.ok());
  EXPECT_EQ(picture.error().full_text(), hresult_error(E_INVALIDARG).full_text());
}

}  // namespace
}  // namespace nesk::studio
