/*
 * Checks the studio's launch pieces one at a time: flag parsing, the first window and status
 * chosen from the grab's result, the capture thread's join, panel placement over monitors laid out
 * by FakeMonitors, and the restyling of a framework window into a borderless topmost tool window.
 * Most tests walk a table of cases and tag each failure with its case, so one run reports every
 * mismatch.
 */
#include <gtest/gtest.h>

#include <map>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "studio/main/capture_thread.h"
#include "studio/main/command_line.h"
#include "studio/main/place_panel.h"
#include "studio/main/startup_outcome.h"
#include "studio/main/window_style.h"

namespace nesk::studio {
namespace {

// Only exact, lowercase, whole arguments count, in any order and repeated. --panel and the near
// misses (upper case, a value after =, one dash, no dash, a leading space) leave every flag false.
// The cases that set a single flag show the order: capture, settings, hotkey conflict.
TEST(StudioFlags, WholeArgumentsOnlyAnywhereAndRaw) {
  const std::wstring odd_path = std::wstring(L"C:\\Tools\\") + wchar_t(0xD800) + L"\\nesk-studio.exe";  // not valid UTF-16
  const struct {
    std::vector<std::wstring> arguments;
    StudioFlags flags;
  } cases[] = {
      {{L"nesk-studio.exe"}, {}},
      {{L"nesk-studio.exe", L"--panel"}, {}},
      {{L"nesk-studio.exe", L"--capture", L"--capture"}, {true, false, false}},
      {{L"nesk-studio.exe", L"--settings", L"--capture"}, {true, true, false}},
      {{L"nesk-studio.exe", L"--hotkey-conflict"}, {false, false, true}},
      {{L"nesk-studio.exe", L"--CAPTURE", L"--capture=1", L"-capture", L"capture", L" --capture"}, {}},
      {{odd_path, L"--capture"}, {true, false, false}},
  };
  for (const auto& c : cases) {
    // The views point into c.arguments, which lives for the whole iteration, and the argument
    // count in the message tells the failing case apart.
    std::vector<std::wstring_view> views(c.arguments.begin(), c.arguments.end());
    EXPECT_EQ(parse_flags(views), c.flags) << c.arguments.size();
  }
}

// No grab opens the panel with no status. A desktop opens the capture window and carries the
// capture. An error opens the panel with a localized prefix, the message, and its details after a
// colon. An abnormal end gives a fixed sentence in the chosen language.
TEST(StartupOutcome, WindowAndStatusFromTheGrab) {
  core::Settings english = core::default_settings();
  english.language = core::Language::En;
  core::Settings russian = english;
  russian.language = core::Language::Ru;
  DesktopCapture desktop;
  desktop.size = {1920, 1080};

  const StartupOutcome none = startup_outcome(std::nullopt, english);
  EXPECT_EQ(none.window, "panel");
  EXPECT_FALSE(none.status);

  const StartupOutcome grabbed = startup_outcome(CaptureResult{desktop}, english);
  EXPECT_EQ(grabbed.window, "capture");
  ASSERT_TRUE(grabbed.capture);
  EXPECT_EQ(grabbed.capture->size.width, 1920u);

  const core::Error error{"No frame received from Windows", {"timed out waiting on channel"}};
  const StartupOutcome failed = startup_outcome(CaptureResult{error}, english);
  EXPECT_EQ(failed.window, "panel");
  EXPECT_EQ(failed.status, "Capture unavailable · No frame received from Windows: timed out waiting on channel");
  // With no details there is no colon, and only the prefix is translated, not the error's message.
  EXPECT_EQ(startup_outcome(CaptureResult{core::Error{"No active display", {}}}, russian).status,
            "Захват недоступен · No active display");

  EXPECT_EQ(startup_outcome(CaptureResult{CaptureAbnormalEnd{}}, english).status, "Could not acquire a frame");
  EXPECT_EQ(startup_outcome(CaptureResult{CaptureAbnormalEnd{}}, russian).status, "Не удалось получить кадр");
}

// A value and an error come back from join as returned; a thrown exception of either kind comes
// back as CaptureAbnormalEnd instead of escaping the thread.
TEST(CaptureThread, EveryEndOfTheGrabArrivesThroughTheJoin) {
  DesktopCapture desktop;
  desktop.size = {10, 20};
  CaptureResult ok = CaptureThread::start([desktop] { return core::Result<DesktopCapture>(desktop); }).join();
  ASSERT_TRUE(std::holds_alternative<DesktopCapture>(ok));
  EXPECT_EQ(std::get<DesktopCapture>(ok).size.height, 20u);

  CaptureResult failed = CaptureThread::start([] { return core::Result<DesktopCapture>(core::Error{"No active display", {}}); }).join();
  ASSERT_TRUE(std::holds_alternative<core::Error>(failed));
  EXPECT_EQ(std::get<core::Error>(failed).message, "No active display");

  // Kind 0 throws std::bad_alloc and kind 1 a std::runtime_error, covering an allocation failure
  // as well as an ordinary exception.
  for (int kind = 0; kind < 2; ++kind) {
    CaptureResult thrown = CaptureThread::start([kind]() -> core::Result<DesktopCapture> {
                             if (kind == 0) throw std::bad_alloc();
                             throw std::runtime_error("grab");
                           }).join();
    EXPECT_TRUE(std::holds_alternative<CaptureAbnormalEnd>(thrown)) << kind;
  }
}

// Monitors laid out by a test: each with its rectangle, work area and DPI.
class FakeMonitors final : public ui::win32::Monitors {
 public:
  // A monitor's full rectangle, its work area, and a DPI that may be absent; work_fails makes
  // work_area report an empty rectangle.
  struct Monitor {
    RECT bounds;
    RECT work;
    std::optional<unsigned> dpi;
    bool work_fails = false;
  };
  explicit FakeMonitors(std::vector<Monitor> monitors) : monitors_(std::move(monitors)) {}

  // Returns the first monitor the rectangle overlaps by at least a pixel, or none, which is how an
  // icon off every monitor is told apart.
  std::optional<HMONITOR> at_rect(const RECT& r) const override {
    for (std::size_t i = 0; i < monitors_.size(); ++i) {
      RECT overlap{};
      if (IntersectRect(&overlap, &r, &monitors_[i].bounds)) return handle(i);
    }
    return std::nullopt;
  }
  // Falls back to the first monitor when no rectangle holds the point; PtInRect leaves out right
  // and bottom edges, so x 1920 belongs to the monitor starting there.
  HMONITOR nearest(POINT p) const override {
    for (std::size_t i = 0; i < monitors_.size(); ++i) {
      if (PtInRect(&monitors_[i].bounds, p)) return handle(i);
    }
    return handle(0);
  }
  // The last placing case relies on this empty rectangle: the panel then lands on the primary's
  // work area, at x 1555, though the cursor is on the second monitor.
  RECT work_area(HMONITOR m) const override {
    const Monitor& monitor = monitors_[index(m)];
    return monitor.work_fails ? RECT{} : monitor.work;
  }
  std::optional<unsigned> dpi(HMONITOR m) const override { return monitors_[index(m)].dpi; }
  // Uses 96 when no monitor overlaps the window's rectangle or that monitor has no DPI.
  unsigned window_dpi(HWND window) const override {
    RECT rect{};
    GetWindowRect(window, &rect);
    const std::optional<HMONITOR> m = at_rect(rect);
    return m ? dpi(*m).value_or(96) : 96;
  }

 private:
  // Handles are index plus one, so the first monitor's handle is never null; index undoes this.
  static HMONITOR handle(std::size_t i) { return reinterpret_cast<HMONITOR>(i + 1); }
  static std::size_t index(HMONITOR m) { return reinterpret_cast<std::size_t>(m) - 1; }
  std::vector<Monitor> monitors_;
};

TEST(PlacePanel, EveryAnchorTaskbarAndMonitor) {
  // A 1920 x 1080 primary with the taskbar at the bottom, and a 150 % monitor to its right.
  const FakeMonitors::Monitor bottom_bar{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 96};
  // A second monitor to the right at 144 DPI, its work area 40 pixels short at the bottom.
  const FakeMonitors::Monitor right_150{{1920, 0, 4480, 1440}, {1920, 0, 4480, 1400}, 144};
  const struct {
    const char* name;
    std::vector<FakeMonitors::Monitor> monitors;
    PanelAnchors anchors;
    core::IntRect expected;
  } cases[] = {
      {"icon on a bottom taskbar", {bottom_bar}, {POINT{5, 5}, RECT{1700, 1045, 1724, 1069}}, {1530, 601, 365, 436}},
      {"icon at the right end: pushed left", {bottom_bar}, {POINT{5, 5}, RECT{1900, 1045, 1916, 1069}}, {1555, 601, 365, 436}},
      {"icon on a top taskbar: below it", {{{0, 0, 1920, 1080}, {0, 40, 1920, 1080}, 96}}, {POINT{5, 5}, RECT{900, 8, 924, 32}},
       {730, 40, 365, 436}},
      {"no icon: the cursor", {bottom_bar}, {POINT{960, 540}, std::nullopt}, {778, 96, 365, 436}},
      {"icon on no monitor (overflow): the cursor", {bottom_bar}, {POINT{960, 540}, RECT{-500, -500, -480, -480}},
       {778, 96, 365, 436}},
      {"no cursor either: the origin", {bottom_bar}, {std::nullopt, std::nullopt}, {0, 8, 365, 436}},
      {"icon on the 150 % monitor", {bottom_bar, right_150}, {POINT{5, 5}, RECT{4300, 1405, 4324, 1429}},
       {3932, 739, 548, 654}},
      {"120 %", {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 120}}, {POINT{960, 1000}, std::nullopt}, {732, 445, 456, 545}},
      {"a work area lower than the panel", {{{0, 0, 800, 300}, {0, 0, 800, 300}, 96}}, {POINT{400, 290}, std::nullopt},
       {218, 0, 365, 300}},
      {"a work area narrower than the panel", {{{0, 0, 300, 1000}, {0, 0, 300, 1000}, 96}}, {POINT{150, 900}, std::nullopt},
       {0, 456, 300, 436}},
      {"no DPI: scale 1", {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, std::nullopt}}, {POINT{960, 540}, std::nullopt},
       {778, 96, 365, 436}},
      {"no work area: the primary's", {bottom_bar, {{1920, 0, 3840, 1080}, {1920, 0, 3840, 1040}, 96, true}},
       {POINT{2500, 540}, std::nullopt}, {1555, 96, 365, 436}},
  };
  // Each case builds its own monitors, and a failure prints the rectangle actually placed.
  for (const auto& c : cases) {
    const FakeMonitors monitors(c.monitors);
    const core::IntRect placed = place_panel(c.anchors, monitors);
    EXPECT_EQ(placed, c.expected) << c.name << ": got " << placed.x << "," << placed.y << " " << placed.width << "x"
                                  << placed.height;
  }
}

// style_popup_window must leave WS_POPUP and WS_CLIPCHILDREN without frame bits, swap the
// app-window mark for the tool-window mark, add topmost, keep accepted files, title the window
// with its name after the product prefix, and move it to the given rectangle, even at a negative
// x.
TEST(WindowStyle, ABorderlessTopmostToolWindowOnItsRectangle) {
  // Registered once per process behind a static, so running the test again does not fail on an
  // existing class.
  static const bool registered = [] {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = &DefWindowProcW;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"nesk.test.framework-window";
    return RegisterClassW(&window_class) != 0;
  }();
  ASSERT_TRUE(registered);
  // Every frame bit the cases start with; the masked comparison below demands all be gone.
  constexpr DWORD kFrame = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  const struct {
    const char* name;
    DWORD style, ex_style;
    core::IntRect rect;
    const wchar_t* title;
    DWORD corners;
  } cases[] = {
      {"capture", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, WS_EX_APPWINDOW | WS_EX_ACCEPTFILES, {-40, 30, 900, 500},
       L"tavrin.nesk \u2022 capture", 1},
      {"panel", WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN, WS_EX_TOOLWINDOW | WS_EX_ACCEPTFILES, {700, 300, 365, 436},
       L"tavrin.nesk \u2022 panel", 2},
      {"any other name", WS_THICKFRAME | WS_CLIPCHILDREN, WS_EX_APPWINDOW | WS_EX_ACCEPTFILES, {0, 0, 10, 10},
       L"tavrin.nesk \u2022 any other name", 2},
  };
  // Every case starts from the same 200 x 100 window at 5, 5, so the placed rectangle must come
  // from the call.
  for (const auto& c : cases) {
    // Hidden, as the framework makes it before its first frame.
    const HWND window = CreateWindowExW(c.ex_style, L"nesk.test.framework-window", L"framework", c.style, 5, 5, 200, 100,
                                        nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(window) << c.name;
    style_popup_window(window, c.name, c.rect);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const auto ex_style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    EXPECT_EQ(style & (WS_POPUP | kFrame | WS_CLIPCHILDREN), DWORD{WS_POPUP | WS_CLIPCHILDREN}) << c.name;
    EXPECT_EQ(ex_style & (WS_EX_TOOLWINDOW | WS_EX_APPWINDOW | WS_EX_ACCEPTFILES | WS_EX_TOPMOST),
              DWORD{WS_EX_TOOLWINDOW | WS_EX_ACCEPTFILES | WS_EX_TOPMOST})
        << c.name;
    wchar_t title[64] = {};
    GetWindowTextW(window, title, 64);
    EXPECT_STREQ(title, c.title);
    RECT placed{};
    GetWindowRect(window, &placed);
    EXPECT_EQ(placed.left, c.rect.x) << c.name;
    EXPECT_EQ(placed.top, c.rect.y) << c.name;
    EXPECT_EQ(placed.right - placed.left, static_cast<LONG>(c.rect.width)) << c.name;
    EXPECT_EQ(placed.bottom - placed.top, static_cast<LONG>(c.rect.height)) << c.name;
    // The system ignores the attribute before Windows 11, and Wine always: the decision is
    // checked where it is made.
    EXPECT_EQ(corner_preference(c.name), c.corners) << c.name;
    DestroyWindow(window);
  }
}

}  // namespace
}  // namespace nesk::studio
