/*
 * Checks the desktop and window capture functions against windows painted a known solid colour on
 * the live display, and checks the capture platform's activation path. Each capture test compares
 * pixels with the mismatches helper. Each one also wraps its work in a scope so the count from
 * live_capture_objects can be compared before and after: every capture object made must be gone
 * once the window and results are destroyed. The platform test initializes WinRT through the
 * platform, activates factories, and uninitializes only after its own ComPtrs are released.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "studio/capture/capture_com_object.h"
#include "studio/capture/capture_winrt.h"
#include "studio/capture/desktop_capture.h"
#include "support/painted_window.h"

// The real road on this machine's display. Under Wine the capture classes are not registered, so
// this runs through the stand-in capture layer; on Windows it runs through the real service.
namespace nesk::studio {
namespace {

// Screen coordinates of the painted window, 257 by 143 pixels with its top-left at (301, 211), so
// its right edge is 558 and its bottom is 354.
constexpr RECT PAINTED{301, 211, 301 + 257, 211 + 143};
constexpr std::uint8_t RED = 12, GREEN = 200, BLUE = 34;

// Pixels of `image` inside `rect` (image coordinates) that are not the painted colour.
int mismatches(const core::Bitmap& image, const RECT& rect) {
  // Precondition: rect must lie inside the image, because nothing here clips it.
  int wrong = 0;
  for (LONG y = rect.top; y < rect.bottom; ++y) {
    for (LONG x = rect.left; x < rect.right; ++x) {
      // Each pixel is 4 bytes and rows are width pixels apart, so for width 10 the pixel at (1, 2)
      // starts at byte (2 * 10 + 1) * 4 = 84. Its bytes must read red, green, blue, 255 in that
      // order.
      const std::uint8_t* pixel = image.pixels.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
      const std::uint8_t expected[4] = {RED, GREEN, BLUE, 255};
      if (std::memcmp(pixel, expected, 4) != 0) ++wrong;
    }
  }
  return wrong;
}

TEST(DesktopCaptureOnDisplay, PictureShowsWhatAWindowPainted) {
  // Read before the scope, so the final check catches any capture object that the capture or the
  // window leaves alive.
  const std::int64_t alive_before = live_capture_objects().load();
  {
    testing::PaintedWindow window(PAINTED, RGB(RED, GREEN, BLUE));
    ASSERT_TRUE(window.shown());
    core::Result<DesktopCapture> capture = capture_desktop(false);
    ASSERT_TRUE(capture.ok()) << capture.error().full_text();
    const DesktopCapture& desktop = capture.value();
    ASSERT_FALSE(desktop.monitors.empty());
    ASSERT_TRUE(desktop.image);
    EXPECT_EQ(desktop.image->width, desktop.size.width);
    EXPECT_EQ(desktop.image->height, desktop.size.height);
    // The desktop picture starts at desktop.origin in screen coordinates, so the painted rectangle
    // is shifted by it. With origin (-1920, 0), its left edge 301 lands at column 2221.
    const RECT inside{PAINTED.left - desktop.origin.x, PAINTED.top - desktop.origin.y,
                      PAINTED.right - desktop.origin.x, PAINTED.bottom - desktop.origin.y};
    EXPECT_EQ(mismatches(*desktop.image, inside), 0);
    // The studio's own windows are never offered for picking.
    for (const WindowInfo& listed : desktop.windows) EXPECT_NE(listed.handle, window.handle());
  }
  EXPECT_EQ(live_capture_objects().load(), alive_before);
}

TEST(DesktopCaptureOnDisplay, WindowGrabShowsItsPictureWithTheCursorOnlyWhenAsked) {
  const std::int64_t alive_before = live_capture_objects().load();
  {
    testing::PaintedWindow window(PAINTED, RGB(RED, GREEN, BLUE));
    ASSERT_TRUE(window.shown());
    // Puts the cursor 40 pixels into the window, then pumps messages so the window has handled the
    // move and its paint before any grab.
    SetCursorPos(PAINTED.left + 40, PAINTED.top + 40);
    testing::pump_messages(100);
    // The whole window in picture coordinates, since the picture from capture_window starts at the
    // window's own corner.
    const RECT all{0, 0, PAINTED.right - PAINTED.left, PAINTED.bottom - PAINTED.top};

    core::Result<core::Bitmap> plain = capture_window(window.handle(), false);
    ASSERT_TRUE(plain.ok()) << plain.error().full_text();
    EXPECT_EQ(plain.value().width, static_cast<std::uint32_t>(PAINTED.right - PAINTED.left));
    EXPECT_EQ(plain.value().height, static_cast<std::uint32_t>(PAINTED.bottom - PAINTED.top));
    EXPECT_EQ(mismatches(plain.value(), all), 0);

    core::Result<core::Bitmap> with_cursor = capture_window(window.handle(), true);
    ASSERT_TRUE(with_cursor.ok()) << with_cursor.error().full_text();
    // With the cursor drawn, some pixels must differ, but fewer than 64 * 64 = 4096. This bounds
    // how much of the picture the cursor may cover.
    const int covered = mismatches(with_cursor.value(), all);
    EXPECT_GT(covered, 0);
    EXPECT_LT(covered, 64 * 64);
  }
  EXPECT_EQ(live_capture_objects().load(), alive_before);
}

TEST(DesktopCaptureOnDisplay, AWindowPastTheScreenEdgeKeepsItsVisiblePart) {
  // The virtual screen spans every monitor; left can be negative when a monitor lies left of the
  // primary one.
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int right = left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
  constexpr LONG WIDTH = 120, HEIGHT = 90, TOP = 200;
  const struct {
    const char* name;
    RECT rect;
    LONG off_screen_column;  // in the picture
  } cases[] = {
      {"one pixel past the right edge", {right - WIDTH + 1, TOP, right + 1, TOP + HEIGHT}, WIDTH - 1},
      {"one pixel past the left edge", {left - 1, TOP, left - 1 + WIDTH, TOP + HEIGHT}, 0},
  };
  for (const auto& c : cases) {
    testing::PaintedWindow window(c.rect, RGB(RED, GREEN, BLUE));
    ASSERT_TRUE(window.shown()) << c.name;
    core::Result<core::Bitmap> grabbed = capture_window(window.handle(), false);
    ASSERT_TRUE(grabbed.ok()) << c.name << ": " << grabbed.error().full_text();
    const core::Bitmap& picture = grabbed.value();
    ASSERT_EQ(picture.width, static_cast<std::uint32_t>(WIDTH)) << c.name;
    ASSERT_EQ(picture.height, static_cast<std::uint32_t>(HEIGHT)) << c.name;
    // Checks the 119 on-screen columns: columns 0 to 118 for the right-edge case, and columns 1 to
    // 119 for the left-edge case.
    const LONG on_left = c.off_screen_column == 0 ? 1 : 0;
    EXPECT_EQ(mismatches(picture, RECT{on_left, 0, on_left + WIDTH - 1, HEIGHT}), 0) << c.name;
    int transparent = 0;
    for (LONG y = 0; y < HEIGHT; ++y) {
      // The row stride uses WIDTH, which the assertions above tied to the picture's width. Every
      // off-screen pixel must have all four bytes zero, so all 90 rows count as transparent.
      const std::uint8_t* pixel = picture.pixels.data() + (static_cast<std::size_t>(y) * WIDTH + c.off_screen_column) * 4;
      transparent += pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0 && pixel[3] == 0;
    }
    EXPECT_EQ(transparent, HEIGHT) << c.name;
  }
}

TEST(SystemCapturePlatform, StandsInOnlyForTheUnregisteredCaptureClasses) {
  const CapturePlatform& platform = system_capture_platform();
  // Activation below needs WinRT initialized through the same platform. The inner scope releases
  // every ComPtr before winrt_uninitialize runs.
  ASSERT_TRUE(SUCCEEDED(platform.winrt_initialize()));
  {
    core::ComPtr<IInspectable> real;
    // Asked directly, bypassing the platform, to learn whether the session class is really
    // registered on this system.
    const HRESULT registered =
        winrt_activation_factory(GRAPHICS_CAPTURE_SESSION_CLASS, __uuidof(IInspectable), real.put_void());
    core::ComPtr<IGraphicsCaptureSessionStatics> statics;
    EXPECT_EQ(platform.activation_factory(GRAPHICS_CAPTURE_SESSION_CLASS, __uuidof(IGraphicsCaptureSessionStatics),
                                          statics.put_void()),
              S_OK);
    EXPECT_TRUE(statics);
    // Only when the class is unregistered does the platform's own factory answer, and then it must
    // report capture as supported.
    if (registered == REGDB_E_CLASSNOTREG) {
      boolean supported = 0;
      EXPECT_EQ(statics->IsSupported(&supported), S_OK);
      EXPECT_EQ(supported, 1);
    }
    core::ComPtr<IInspectable> other;
    // A class the platform has no answer for comes back as not registered, with the out pointer
    // left empty.
    EXPECT_EQ(platform.activation_factory(L"Nesk.Tests.NoSuchClass", __uuidof(IInspectable), other.put_void()),
              REGDB_E_CLASSNOTREG);
    EXPECT_FALSE(other);
  }
  platform.winrt_uninitialize();
}

}  // namespace
}  // namespace nesk::studio
