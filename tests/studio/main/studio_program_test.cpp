#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/protocol.h"
#include "fake_resident.h"
#include "studio/main/place_panel.h"
#include "support/painted_window.h"
#include "studio_process.h"
#include "support/outside_junk.h"
#include "ui/win32/automation_site.h"

// nesk-studio.exe itself, started as a user's resident would start it, on the test display.
namespace nesk::studio {
namespace {

using namespace std::chrono_literals;

HWND wait_for_window(const wchar_t* title) {
  HWND found = nullptr;
  pump_until([&] { return (found = FindWindowW(nullptr, title)) != nullptr && IsWindowVisible(found); }, 30s);
  return found;
}

TEST(StudioProgram, ThePanelIsAnnouncedPlacedAndClosesWithCodeZero) {
  FakeResident resident;
  SetCursorPos(700, 500);
  PortableStudio studio(L"--panel");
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
  EXPECT_TRUE(wait_until_painted(panel)) << "the panel never showed on the screen";
  (void)screen_shot("studio_panel.png");

  PostMessageW(panel, WM_CLOSE, 0, 0);
  EXPECT_EQ(studio.wait(60s), DWORD{0});
}

TEST(StudioProgram, TheCaptureWindowShowsTheDesktopAsItWasWhenStarted) {
  std::optional<testing::PaintedWindow> pattern(std::in_place, RECT{260, 180, 260 + 333, 180 + 211}, RGB(220, 40, 120));
  ASSERT_TRUE(pattern->shown());
  const core::Bitmap before = screen_shot("studio_capture_before.png");
  ASSERT_GT(before.width, 0u);

  FakeResident resident;
  PortableStudio studio(L"--capture");
  ASSERT_TRUE(studio.started());
  const HWND capture = wait_for_window(L"tavrin.nesk \u2022 capture");
  ASSERT_NE(capture, nullptr);
  // The resident learns the capture window and the process it belongs to.
  ASSERT_TRUE(pump_until([&] { return resident.announced.has_value(); }, 10s)) << "no announcement";
  EXPECT_EQ(resident.announced->message, core::MSG_CAPTURE_OPENED);
  EXPECT_EQ(resident.announced->window, capture);
  EXPECT_EQ(resident.announced->pid, studio.pid());
  RECT covered{};
  GetWindowRect(capture, &covered);
  const RECT screen = virtual_screen();
  EXPECT_TRUE(EqualRect(&covered, &screen));

  // The pattern goes away; the capture window still shows it, frozen under the overlay's dim.
  pattern.reset();
  const auto pattern_shown = [](const core::Bitmap& shot) {
    if (shot.width < 600 || shot.height < 400) return false;
    const std::uint8_t* p = &shot.pixels[(std::size_t{300} * shot.width + 400) * 4];
    return p[0] > 150 && p[1] < 60 && p[2] > 80 && p[0] < 220;
  };
  core::Bitmap after;
  EXPECT_TRUE(pump_until([&] { return pattern_shown(after = screen_shot("studio_capture.png")); }, 30s));

  PostMessageW(capture, WM_CLOSE, 0, 0);
  EXPECT_EQ(studio.wait(60s), DWORD{0});
}

// Another process on the desktop sends the panel and the capture window `messages`, each with
// every pair of junk numbers and addresses as parameters, posted and sent: every send is answered
// in the sender's time, the window still answers after, and the studio closes with code 0.
void junk_from_outside_leaves_it_working(const std::vector<UINT>& messages, std::chrono::seconds limit) {
  const struct {
    const wchar_t* arguments;
    const wchar_t* title;
  } windows[] = {{L"--panel", L"tavrin.nesk \u2022 panel"}, {L"--capture", L"tavrin.nesk \u2022 capture"}};
  for (const auto& w : windows) {
    FakeResident resident;
    PortableStudio studio(w.arguments);
    ASSERT_TRUE(studio.started());
    const HWND window = wait_for_window(w.title);
    ASSERT_NE(window, nullptr) << w.title;
    EXPECT_EQ(testing::send_junk_from_outside(NESK_OUTSIDE_MESSAGES, window, messages, limit), std::optional<DWORD>(0))
        << w.title;
    DWORD_PTR answer = 0;
    EXPECT_NE(SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer), 0) << w.title;
    EXPECT_FALSE(studio.wait(0ms).has_value()) << w.title << " ended under the junk";
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(studio.wait(20s), DWORD{0}) << w.title;
  }
}

// The automation message and every message of the resident's protocol: the studio takes none of
// their parameters for a pointer.
TEST(StudioProgram, JunkMessagesFromAnotherProcessLeaveItWorking) {
  junk_from_outside_leaves_it_working(
      {ui::win32::AutomationSite::run_message(), core::MSG_TRAY_CALLBACK, core::MSG_CHILD_EXITED, core::MSG_CAPTURE,
       core::MSG_PANEL, core::MSG_SETTINGS, core::MSG_QUIT, core::MSG_SET_HOTKEY, core::MSG_CAPTURE_OPENED,
       core::MSG_RECORDING_HOTKEY, core::MSG_QUERY_HOTKEY, core::MSG_PANEL_OPENED, core::MSG_BEGIN_UPDATE_HOLD,
       core::MSG_END_UPDATE_HOLD},
      120s);
}

// WM_DPICHANGED names its DPI in WPARAM and its suggested rectangle by an address: the junk forges
// DPIs from 1 to 0xFFFF (0x7FFF, 0xBABE and 0xFFFF among them) and rectangles at addresses that
// mean nothing here. A window that drew at such a DPI took seconds over every one.
TEST(StudioProgram, ForgedDpiChangesFromAnotherProcessNeitherStallNorEndIt) {
  junk_from_outside_leaves_it_working({WM_DPICHANGED}, 60s);
}

}  // namespace
}  // namespace nesk::studio
