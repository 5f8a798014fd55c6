#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "core/export/byte_sink.h"
#include "core/export/png_encoder.h"
#include "core/protocol.h"
#include "studio/capture/capture_standin_grab.h"
#include "studio/main/place_panel.h"
#include "support/painted_window.h"
#include "support/temp_folder.h"

// nesk-studio.exe itself, started as a user's resident would start it, on the test display.
namespace nesk::studio {
namespace {

using namespace std::chrono_literals;

// A studio process running from a folder of its own with "portable.flag", so its data is the
// test's; ended when the test ends, whatever happened.
class Studio {
 public:
  explicit Studio(const std::wstring& arguments) {
    const std::filesystem::path exe = folder_ / L"nesk-studio.exe";
    std::filesystem::copy_file(NESK_STUDIO_EXE, exe);
    testing::write_bytes(folder_ / L"portable.flag", "");
    std::wstring command = L"\"" + exe.wstring() + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    started_ = CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              folder_.path().c_str(), &startup, &process_) != FALSE;
  }
  ~Studio() {
    if (!started_) return;
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_.hProcess, 9);
      WaitForSingleObject(process_.hProcess, 5000);
    }
    CloseHandle(process_.hProcess);
    CloseHandle(process_.hThread);
  }
  bool started() const { return started_; }
  DWORD pid() const { return process_.dwProcessId; }
  // The exit code once it ended within the time, else none.
  std::optional<DWORD> wait(std::chrono::milliseconds limit) {
    if (WaitForSingleObject(process_.hProcess, static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
  }

 private:
  testing::TempFolder folder_;
  PROCESS_INFORMATION process_{};
  bool started_ = false;
};

// Dispatches this thread's messages until `done` holds or the time is up.
template <class Done>
bool pump_until(Done&& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

HWND wait_for_window(const wchar_t* title) {
  HWND found = nullptr;
  pump_until([&] { return (found = FindWindowW(nullptr, title)) != nullptr && IsWindowVisible(found); }, 30s);
  return found;
}

RECT virtual_screen() {
  const int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
  return {x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN), y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

// The screen as the user sees it, written as a PNG into the build folder for a look.
GrabbedPixels screen_shot(const char* name) {
  std::optional<GrabbedPixels> grabbed = grab_screen_rect(virtual_screen(), false);
  if (!grabbed) return {};
  core::Bitmap rgba{grabbed->width, grabbed->height, grabbed->bgra};
  for (std::size_t i = 0; i < rgba.pixels.size(); i += 4) std::swap(rgba.pixels[i], rgba.pixels[i + 2]);
  core::VectorSink png;
  if (core::encode_png(rgba, png)) {
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(png.bytes().data()),
                                               static_cast<std::streamsize>(png.bytes().size()));
  }
  return *grabbed;
}

// A window of the resident's class that records what the studio posts to it.
class FakeResident {
 public:
  FakeResident() {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = &FakeResident::procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = core::RESIDENT_CLASS;
    RegisterClassW(&window_class);
    window_ = CreateWindowExW(0, core::RESIDENT_CLASS, core::RESIDENT_TITLE, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~FakeResident() {
    DestroyWindow(window_);
    UnregisterClassW(core::RESIDENT_CLASS, GetModuleHandleW(nullptr));
  }

  struct Announcement {
    UINT message;
    HWND window;
    DWORD pid;
  };
  std::optional<Announcement> announced;

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<FakeResident*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr && (message == core::MSG_PANEL_OPENED || message == core::MSG_CAPTURE_OPENED)) {
      self->announced = Announcement{message, reinterpret_cast<HWND>(wparam), static_cast<DWORD>(lparam)};
      return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
  }
  HWND window_ = nullptr;
};

TEST(StudioProgram, ThePanelIsAnnouncedPlacedAndClosesWithCodeZero) {
  FakeResident resident;
  SetCursorPos(700, 500);
  Studio studio(L"--panel");
  ASSERT_TRUE(studio.started());
  ASSERT_TRUE(pump_until([&] { return resident.announced.has_value(); }, 30s)) << "no announcement";
  EXPECT_EQ(resident.announced->message, core::MSG_PANEL_OPENED);
  EXPECT_EQ(resident.announced->pid, studio.pid());
  DWORD owner = 0;
  GetWindowThreadProcessId(resident.announced->window, &owner);
  EXPECT_EQ(owner, studio.pid()) << "the announced window belongs to the studio";

  const HWND panel = wait_for_window(L"tavrin.nesk \u2022 panel");
  ASSERT_EQ(panel, resident.announced->window);
  RECT placed{};
  GetWindowRect(panel, &placed);
  const core::IntRect expected = place_panel(PanelAnchors{POINT{700, 500}, std::nullopt}, ui::win32::system_monitors());
  EXPECT_EQ(placed.left, expected.x);
  EXPECT_EQ(placed.top, expected.y);
  EXPECT_EQ(placed.right - placed.left, static_cast<LONG>(expected.width));
  EXPECT_EQ(placed.bottom - placed.top, static_cast<LONG>(expected.height));
  EXPECT_TRUE(GetWindowLongPtrW(panel, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  pump_until([] { return false; }, 300ms);  // let it paint
  (void)screen_shot("studio_panel.png");

  PostMessageW(panel, WM_CLOSE, 0, 0);
  EXPECT_EQ(studio.wait(20s), DWORD{0});
}

TEST(StudioProgram, TheCaptureWindowShowsTheDesktopAsItWasWhenStarted) {
  std::optional<testing::PaintedWindow> pattern(std::in_place, RECT{260, 180, 260 + 333, 180 + 211}, RGB(220, 40, 120));
  testing::pump_messages(200);
  const GrabbedPixels before = screen_shot("studio_capture_before.png");
  ASSERT_GT(before.width, 0u);

  Studio studio(L"--capture");
  ASSERT_TRUE(studio.started());
  const HWND capture = wait_for_window(L"tavrin.nesk \u2022 capture");
  ASSERT_NE(capture, nullptr);
  RECT covered{};
  GetWindowRect(capture, &covered);
  const RECT screen = virtual_screen();
  EXPECT_TRUE(EqualRect(&covered, &screen));

  // The pattern goes away; the capture window still shows it, frozen under the overlay's dim.
  pattern.reset();
  const auto pattern_shown = [](const GrabbedPixels& shot) {
    if (shot.width < 600 || shot.height < 400) return false;
    const std::uint8_t* p = &shot.bgra[(std::size_t{300} * shot.width + 400) * 4];
    return p[2] > 150 && p[1] < 60 && p[0] > 80 && p[2] < 220;
  };
  GrabbedPixels after;
  EXPECT_TRUE(pump_until([&] { return pattern_shown(after = screen_shot("studio_capture.png")); }, 30s));

  PostMessageW(capture, WM_CLOSE, 0, 0);
  EXPECT_EQ(studio.wait(20s), DWORD{0});
}

}  // namespace
}  // namespace nesk::studio
