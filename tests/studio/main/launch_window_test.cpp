#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <memory>
#include <optional>

#include "core/protocol.h"
#include "core/settings.h"
#include "fake_resident.h"
#include "studio/main/launch.h"
#include "ui/win32/application.h"

// The launch step in this process, with a grab that hands over a small desktop: the capture
// window it opens is announced to a stand-in resident, which asks it to close as a resident
// does; the window must carry the closing mark when it goes.
namespace nesk::studio {
namespace {

using namespace std::chrono_literals;

// Notes whether the closing mark is on the window when it is destroyed.
LRESULT CALLBACK watch_destroy(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id, DWORD_PTR data) {
  if (message == WM_DESTROY) {
    *reinterpret_cast<std::optional<bool>*>(data) = GetPropW(window, core::CLOSING_PROPERTY) != nullptr;
  } else if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(window, &watch_destroy, id);
  }
  return DefSubclassProc(window, message, wparam, lparam);
}

DesktopCapture small_desktop() {
  DesktopCapture desktop;
  desktop.origin = {1200, 500};
  desktop.size = {480, 300};
  auto image = std::make_shared<core::Bitmap>();
  image->width = desktop.size.width;
  image->height = desktop.size.height;
  image->pixels.assign(std::size_t{desktop.size.width} * desktop.size.height * 4, 0x80);
  desktop.image = std::move(image);
  desktop.monitors = {MonitorInfo{{1200, 500, 480, 300}, MonitorFromPoint(POINT{1200, 500}, MONITOR_DEFAULTTONEAREST)}};
  return desktop;
}

TEST(LaunchWindow, TheCaptureWindowIsAnnouncedAndMarkedClosingBeforeItGoes) {
  FakeResident resident;
  auto app = ui::win32::Application::create();
  ASSERT_TRUE(app) << app.error().full_text();
  LaunchState state;
  state.settings = core::default_settings();
  state.settings.language = core::Language::En;
  state.capture_thread = CaptureThread::start([] { return core::Result<DesktopCapture>(small_desktop()); });

  HWND window = nullptr;
  std::optional<bool> marked_when_destroyed;
  resident.on_announced = [](const FakeResident::Announcement& announced) {
    PostMessageW(announced.window, WM_CLOSE, 0, 0);
  };
  ui::Subscription give_up;
  const int code = app.value()->run([&](ui::win32::Application& a) {
    launch(std::move(state), a, [](const std::string& message) { ADD_FAILURE() << "error box: " << message; });
    window = FindWindowW(nullptr, L"tavrin.nesk \u2022 capture");
    if (window) SetWindowSubclass(window, &watch_destroy, 1, reinterpret_cast<DWORD_PTR>(&marked_when_destroyed));
    // A window that never closes fails the test instead of holding it up.
    give_up = a.after(30s, [&a] { a.quit(2); });
  });

  EXPECT_EQ(code, 0) << "the application quits with its window";
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(resident.announced);
  EXPECT_EQ(resident.announced->message, core::MSG_CAPTURE_OPENED);
  EXPECT_EQ(resident.announced->window, window);
  EXPECT_EQ(resident.announced->pid, GetCurrentProcessId());
  EXPECT_EQ(marked_when_destroyed, std::optional<bool>(true));
  EXPECT_FALSE(IsWindow(window));
}

}  // namespace
}  // namespace nesk::studio
