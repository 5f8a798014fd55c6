#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "support/registry_sandbox.h"
#include "ui/element/element.h"
#include "ui/view/view.h"
#include "ui/win32/application.h"

namespace nesk::ui::win32 {
namespace {

std::unique_ptr<Application> make_app() {
  core::Result<std::unique_ptr<Application>> app = Application::create();
  EXPECT_TRUE(app) << app.error().full_text();
  return app ? std::move(app).value() : nullptr;
}

bool same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The system's monitors, but windows are drawn at the DPI the test sets: Wine keeps every window
// at the prefix's.
class WindowDpiFromTest final : public Monitors {
 public:
  std::optional<HMONITOR> at_rect(const RECT& rect) const override { return system_monitors().at_rect(rect); }
  HMONITOR nearest(POINT point) const override { return system_monitors().nearest(point); }
  RECT work_area(HMONITOR monitor) const override { return system_monitors().work_area(monitor); }
  std::optional<unsigned> dpi(HMONITOR monitor) const override { return system_monitors().dpi(monitor); }
  unsigned window_dpi(HWND) const override { return window; }

  unsigned window = 96;
};

// A real window under the test display: opened, drawn, moved to a new DPI, closed through its
// hook, and the application quits from the closed observer.
// Test windows keep to the right of the display, away from the capture tests' painted windows
// that share it.
TEST(Win32Window, OpensDrawsFollowsDpiAndCloses) {
  std::unique_ptr<Application> app = make_app();
  ASSERT_TRUE(app);
  WindowDpiFromTest monitors;
  app->use_monitors(monitors);
  HWND handle = nullptr;
  int root_builds = 0;
  bool builder_before_root = false;
  float last_scale = 0;
  int close_asks = 0;
  bool visible_at_first_build = true;
  bool closed = false;
  Subscription closed_subscription;
  std::optional<WindowId> id;

  const int code = app->run([&](Application& a) {
    WindowOptions options;
    options.title = "nesk window test";
    options.bounds = ScreenRect{1300, 600, 400, 300};
    options.title_bar = false;
    core::Result<WindowId> opened = a.open_window(options, [&](Window& window) -> WindowCore::RenderRoot {
      handle = window.native_handle();
      builder_before_root = root_builds == 0;
      // The builder owns the native window: the layer never moves it afterwards.
      SetWindowPos(handle, nullptr, 1320, 590, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      window.lifecycle().set_should_close([&] { return ++close_asks > 1; });
      closed_subscription = window.lifecycle().on_closed([&] {
        closed = true;
        a.quit(7);
      });
      return [&](RenderContext& cx) {
        if (root_builds == 0) visible_at_first_build = IsWindowVisible(handle) != FALSE;
        ++root_builds;
        last_scale = cx.scale();
        return div().size_full().bg(rgb(0x3366FF)).padding(10).child("Hello");
      };
    });
    ASSERT_TRUE(opened) << opened.error().full_text();
    id = opened.value();
    Window* window = a.window(*id);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(window->native_handle(), handle);
    EXPECT_TRUE(builder_before_root);
    EXPECT_TRUE(IsWindowVisible(handle));
    // The first frame was built and drawn before the window appeared.
    EXPECT_FALSE(visible_at_first_build);
    EXPECT_GE(window->frames_drawn(), 1u);

    UpdateWindow(handle);
    EXPECT_EQ(root_builds, 1);
    // Idle: nothing asks for a frame, so none is built (the system may have the last drawn again).
    UpdateWindow(handle);
    EXPECT_EQ(root_builds, 1);
    const std::uint64_t drawn = window->frames_drawn();

    RECT before{};
    GetWindowRect(handle, &before);
    EXPECT_EQ(before.left, 1320);
    EXPECT_FLOAT_EQ(window->scale(), 1.0f);
    RECT suggested{0, 0, 50, 50};
    // The window's own DPI counts, never the message's: anyone can send one.
    monitors.window = 120;
    SendMessageW(handle, WM_DPICHANGED, MAKEWPARAM(0xFFFF, 0xFFFF), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_FLOAT_EQ(window->scale(), 1.25f);
    // Nor is the suggested rectangle read: here its address points nowhere.
    SendMessageW(handle, WM_DPICHANGED, MAKEWPARAM(0, 0), 1);
    EXPECT_FLOAT_EQ(window->scale(), 1.25f);
    RECT after{};
    GetWindowRect(handle, &after);
    EXPECT_TRUE(same(before, after));
    RECT client{};
    GetClientRect(handle, &client);
    EXPECT_FLOAT_EQ(window->core()->size().width, static_cast<float>(client.right) / 1.25f);
    UpdateWindow(handle);
    EXPECT_EQ(window->frames_drawn(), drawn + 1);
    EXPECT_EQ(root_builds, 2);
    EXPECT_FLOAT_EQ(last_scale, 1.25f);

    // Whatever a system reports, the scale stays within what Windows offers.
    const std::pair<unsigned, float> bounded[] = {{0xFFFF, 5.0f}, {0, 1.0f}, {480, 5.0f}, {96, 1.0f}};
    for (const auto& [dpi, scale] : bounded) {
      monitors.window = dpi;
      SendMessageW(handle, WM_DPICHANGED, MAKEWPARAM(120, 120), 0);
      EXPECT_FLOAT_EQ(window->scale(), scale) << dpi;
    }

    // The first close is refused by the hook, the second goes ahead.
    PostMessageW(handle, WM_CLOSE, 0, 0);
    PostMessageW(handle, WM_CLOSE, 0, 0);
  });

  EXPECT_EQ(code, 7);
  EXPECT_EQ(close_asks, 2);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(IsWindow(handle));
  ASSERT_TRUE(id);
  EXPECT_EQ(app->window(*id), nullptr);
}

TEST(Win32Window, KeysAndCapture) {
  std::unique_ptr<Application> app = make_app();
  ASSERT_TRUE(app);
  std::string key;
  int downs = 0;
  int ups = 0;
  Subscription closed;
  app->run([&](Application& a) {
    WindowOptions options;
    options.bounds = ScreenRect{1300, 920, 200, 150};
    core::Result<WindowId> opened = a.open_window(options, [&](Window&) -> WindowCore::RenderRoot {
      return [&](RenderContext&) {
        return div().id("root").size_full()
            .on_key_down(Phase::Capture, [&](const KeyDownEvent& e, EventContext&) { key = e.key; })
            .on_mouse_down(MouseButton::Left, Phase::Bubble, [&](const PointerEvent&, EventContext&) { ++downs; })
            .on_mouse_up(MouseButton::Left, Phase::Bubble, Reach::Anywhere,
                         [&](const PointerEvent&, EventContext&) { ++ups; });
      };
    });
    ASSERT_TRUE(opened) << opened.error().full_text();
    Window* window = a.window(opened.value());
    const HWND handle = window->native_handle();
    UpdateWindow(handle);  // input lands on a drawn frame

    SendMessageW(handle, WM_KEYDOWN, 'C', 0);
    EXPECT_EQ(key, "c");
    SendMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(GetCapture(), handle);
    SendMessageW(handle, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(ups, 1);

    // The capture taken away in mid-drag ends the drag as a release.
    SendMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    ASSERT_EQ(GetCapture(), handle);
    ReleaseCapture();
    EXPECT_EQ(ups, 2);
    closed = window->lifecycle().on_closed([&a] { a.quit(); });
    window->close();
  });
}

TEST(Win32Window, PopupIsABorderlessTopmostToolWindow) {
  std::unique_ptr<Application> app = make_app();
  ASSERT_TRUE(app);
  WindowOptions options;
  options.popup = true;
  options.show = false;
  options.bounds = ScreenRect{1500, 100, 300, 200};
  core::Result<WindowId> opened = app->open_window(options, {});
  ASSERT_TRUE(opened) << opened.error().full_text();
  const HWND handle = app->window(opened.value())->native_handle();
  const LONG_PTR style = GetWindowLongPtrW(handle, GWL_STYLE);
  const LONG_PTR ex_style = GetWindowLongPtrW(handle, GWL_EXSTYLE);
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
  EXPECT_TRUE(ex_style & WS_EX_TOPMOST);
  EXPECT_TRUE(ex_style & WS_EX_TOOLWINDOW);
  RECT rect{};
  GetWindowRect(handle, &rect);
  EXPECT_EQ(rect.right - rect.left, 300);
}

TEST(Win32Application, OtherThreadsWakeTheUiThread) {
  std::unique_ptr<Application> app = make_app();
  ASSERT_TRUE(app);
  const DWORD ui_thread = GetCurrentThreadId();
  DWORD ran_on = 0;
  const int code = app->run([&](Application& a) {
    std::thread([poster = a.foreground().poster(), &a, &ran_on] {
      poster.post([&a, &ran_on] {
        ran_on = GetCurrentThreadId();
        a.quit(3);
      });
    }).join();
  });
  EXPECT_EQ(code, 3);
  EXPECT_EQ(ran_on, ui_thread);
}

struct Counter {
  int value = 0;
};

TEST(Win32Window, NotifyActivationAndAppearanceReachTheWindow) {
  testing::RegistrySandbox registry;
  ASSERT_TRUE(registry.active());
  std::unique_ptr<Application> app = make_app();
  ASSERT_TRUE(app);
  View<Counter> counter = View<Counter>::make(app->views());
  std::vector<bool> activations;
  std::vector<Appearance> appearances;
  std::vector<Subscription> subscriptions;
  int builds = 0;
  int builds_before_notify = 0;
  int builds_after_notify = 0;
  Subscription notify_timer;
  std::function<void()> poll;
  std::vector<Subscription> polls;

  app->run([&](Application& a) {
    WindowOptions options;
    options.bounds = ScreenRect{1500, 920, 200, 150};
    core::Result<WindowId> opened = a.open_window(options, [&](Window& window) -> WindowCore::RenderRoot {
      window.watch(counter.id());
      subscriptions.push_back(window.lifecycle().on_activation([&](bool active) { activations.push_back(active); }));
      subscriptions.push_back(
          window.lifecycle().on_appearance([&](Appearance appearance) { appearances.push_back(appearance); }));
      return [&](RenderContext&) {
        ++builds;
        return div().size_full().child(std::to_string(counter->value));
      };
    });
    ASSERT_TRUE(opened) << opened.error().full_text();
    Window* window = a.window(opened.value());
    const HWND handle = window->native_handle();
    UpdateWindow(handle);
    builds_before_notify = builds;

    SendMessageW(handle, WM_ACTIVATE, WA_INACTIVE, 0);
    SendMessageW(handle, WM_ACTIVATE, WA_ACTIVE, 0);

    HKEY personalize = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", 0,
                    nullptr, 0, KEY_SET_VALUE, nullptr, &personalize, nullptr);
    const DWORD light = 0;
    RegSetValueExW(personalize, L"AppsUseLightTheme", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&light),
                   sizeof light);
    RegCloseKey(personalize);
    SendMessageW(handle, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"));

    // A notify of the watched view brings a new frame once the queue is empty; nothing else
    // does (the system may still ask for the last one to be drawn again). Its frame is waited
    // for, however busy the machine, and then a while longer for any that should not come.
    notify_timer = a.after(std::chrono::milliseconds(20), [&counter] {
      ++counter->value;
      counter.notify();
    });
    const Instant deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    poll = [&, deadline] {
      if (builds > builds_before_notify || std::chrono::steady_clock::now() > deadline) {
        polls.push_back(a.after(std::chrono::milliseconds(300), [&] {
          builds_after_notify = builds;
          a.quit();
        }));
      } else {
        polls.push_back(a.after(std::chrono::milliseconds(20), poll));
      }
    };
    polls.push_back(a.after(std::chrono::milliseconds(20), poll));
  });

  EXPECT_EQ(builds_before_notify, 1);
  EXPECT_EQ(builds_after_notify, 2);
  ASSERT_FALSE(activations.empty());
  EXPECT_TRUE(activations.back());
  EXPECT_EQ(appearances, std::vector<Appearance>{Appearance::Dark});
}

TEST(Win32Application, TimersRunOnceUnlessDropped) {
  std::unique_ptr<Application> app = make_app();
  ASSERT_TRUE(app);
  int fired = 0;
  bool dropped_fired = false;
  Subscription kept;
  Subscription quit;
  const int code = app->run([&](Application& a) {
    kept = a.after(std::chrono::milliseconds(20), [&] { ++fired; });
    a.after(std::chrono::milliseconds(10), [&] { dropped_fired = true; }).reset();
    quit = a.after(std::chrono::milliseconds(150), [&a] { a.quit(5); });
  });
  EXPECT_EQ(code, 5);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(dropped_fired);
}

// A frame asked for at a later time comes on the window's own timer, with no frames between.
TEST(Win32Window, FramesAskedForLaterArriveOnTime) {
  std::unique_ptr<Application> app = make_app();
  ASSERT_TRUE(app);
  std::vector<Instant> builds;
  Subscription quit;
  const int code = app->run([&](Application& a) {
    WindowOptions options;
    options.title = "nesk timed frames test";
    options.bounds = ScreenRect{1300, 100, 200, 100};
    options.title_bar = false;
    options.activate = false;
    core::Result<WindowId> opened = a.open_window(options, [&](Window&) -> WindowCore::RenderRoot {
      return [&](RenderContext& cx) {
        builds.push_back(std::chrono::steady_clock::now());
        if (builds.size() < 3) cx.request_frame_at(builds.back() + std::chrono::milliseconds(60));
        if (builds.size() == 3) a.quit(3);
        return div().size_full().bg(rgb(0x3366FF));
      };
    });
    ASSERT_TRUE(opened) << opened.error().full_text();
    // The first frame is slow under Wine; a missing timed frame fails rather than hangs.
    quit = a.after(std::chrono::seconds(30), [&a] { a.quit(0); });
  });
  EXPECT_EQ(code, 3);
  ASSERT_GE(builds.size(), 3u);
  EXPECT_GE(builds[1] - builds[0], std::chrono::milliseconds(50));
  EXPECT_GE(builds[2] - builds[1], std::chrono::milliseconds(50));
}

// A window that always asks for the next frame draws at the display's pace and leaves the
// queue free: an application timer fires on time all the same. Judged by frames, not by the
// clock alone, so that a busy machine slows both alike.
TEST(Win32Window, ContinuousAnimationIsPacedAndLetsTimersFire) {
  std::unique_ptr<Application> app = make_app();
  ASSERT_TRUE(app);
  constexpr int kFrames = 30;
  int frames = 0;
  std::optional<int> frames_at_timer;
  Instant opened_at;
  std::optional<Instant> last_frame;
  Subscription timer;
  Subscription quit;
  app->run([&](Application& a) {
    WindowOptions options;
    options.title = "nesk paced frames test";
    options.bounds = ScreenRect{1300, 300, 200, 100};
    options.title_bar = false;
    options.activate = false;
    core::Result<WindowId> opened = a.open_window(options, [&](Window&) -> WindowCore::RenderRoot {
      return [&](RenderContext& cx) {
        if (++frames == kFrames) {
          last_frame = std::chrono::steady_clock::now();
          a.quit();
        }
        cx.request_animation_frame();
        return div().size_full().bg(frames % 2 ? rgb(0x3366FF) : rgb(0x2255EE));
      };
    });
    ASSERT_TRUE(opened) << opened.error().full_text();
    opened_at = std::chrono::steady_clock::now();
    timer = a.after(std::chrono::milliseconds(100), [&] { frames_at_timer = frames; });
    // A stalled animation fails rather than hangs.
    quit = a.after(std::chrono::seconds(30), [&a] { a.quit(); });
  });
  ASSERT_TRUE(frames_at_timer) << "the timer never fired during the animation";
  // 100 ms is six frames at 60 a second: a timer starved by frames would come far later.
  EXPECT_LT(*frames_at_timer, kFrames / 2);
  // Still moving, and paced near 60 a second: far below the unpaced rate.
  ASSERT_TRUE(last_frame) << "the animation stalled after " << frames << " frames";
  EXPECT_GT(*last_frame - opened_at, std::chrono::milliseconds(1000 * kFrames / 90));
}

TEST(Win32Monitors, TheSystemAnswersForItsDisplay) {
  const Monitors& monitors = system_monitors();
  const HMONITOR monitor = monitors.nearest(POINT{10, 10});
  ASSERT_NE(monitor, nullptr);
  const RECT work = monitors.work_area(monitor);
  EXPECT_GT(work.right - work.left, 0);
  EXPECT_GT(work.bottom - work.top, 0);
  EXPECT_EQ(monitors.dpi(monitor).value_or(96), 96u);
  EXPECT_EQ(monitors.at_rect(RECT{10, 10, 20, 20}), monitor);
  EXPECT_FALSE(monitors.at_rect(RECT{-30000, -30000, -29990, -29990}).has_value());
}

TEST(Win32Window, RedrawRetriesBackOffAfterFailedDraws) {
  const std::pair<int, int> cases[] = {{1, 0}, {2, 50}, {3, 100}, {4, 200}, {6, 800}, {7, 1000}, {40, 1000}};
  for (const auto& [failures, ms] : cases) EXPECT_EQ(redraw_retry_delay(failures).count(), ms) << failures;
}

}  // namespace
}  // namespace nesk::ui::win32
