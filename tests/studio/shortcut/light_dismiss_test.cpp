/*
 * Checks the rule that decides whether the shortcut panel survives losing activation. Each case
 * builds a scripted desktop, sets the last message position, the buttons held and whether the icon
 * exists, then asks panel_stays_open. A window of the studio's own process keeps the panel without
 * any icon lookup. Another window keeps it only if the position lies in the icon's rectangle and
 * either a left or right button is down, or the activated window's root class is a tray class. The
 * class test and the decoding of packed message positions are checked on their own.
 */
#include "studio/shortcut/light_dismiss.h"

#include <gtest/gtest.h>

#include "studio/shortcut/fake_panel_window.h"

namespace nesk::studio::shortcut {
namespace {

// The handle values are only keys into the fake's window map. OWN carries pid 100, the fake's
// default own_pid, so it counts as the studio's own window.
const HWND OWN = reinterpret_cast<HWND>(0x10);
const HWND TASKBAR = reinterpret_cast<HWND>(0x20);
const HWND OVERFLOW = reinterpret_cast<HWND>(0x30);
const HWND OTHER = reinterpret_cast<HWND>(0x40);
const HWND LOOKALIKE = reinterpret_cast<HWND>(0x50);
// Left 100, top 200, right 124, bottom 224. The cases treat the left and top edges as inside and
// the right and bottom edges as outside: (100, 200) keeps the panel, while (124, 210) and (110,
// 224) do not.
constexpr RECT ICON{100, 200, 124, 224};

FakeDesktop desktop() {
  FakeDesktop fake;
  fake.windows = {{OWN, {100, L"nesk.window"}},
                  {TASKBAR, {200, L"Shell_TrayWnd"}},
                  {OVERFLOW, {200, L"NotifyIconOverflowWindow"}},
                  {OTHER, {300, L"Notepad"}},
                  {LOOKALIKE, {300, L"shell_traywnd"}}};
  fake.icon = ICON;
  return fake;
}

TEST(LightDismiss, TheIconClickAndTheStudiosOwnWindowsKeepThePanel) {
  struct Case {
    const char* what;
    HWND activated;
    POINT at;
    std::set<int> buttons;
    bool icon_shown;
    bool stays;
  };
  const Case cases[] = {
      {"own window, anywhere", OWN, {0, 0}, {}, true, true},
      {"own window, no icon", OWN, {0, 0}, {}, false, true},
      {"left click on the icon", OTHER, {110, 210}, {VK_LBUTTON}, true, true},
      {"right click on the icon", OTHER, {110, 210}, {VK_RBUTTON}, true, true},
      {"top left corner is inside", OTHER, {100, 200}, {VK_LBUTTON}, true, true},
      {"right edge is outside", OTHER, {124, 210}, {VK_LBUTTON}, true, false},
      {"bottom edge is outside", OTHER, {110, 224}, {VK_LBUTTON}, true, false},
      {"left of the icon", OTHER, {99, 210}, {VK_LBUTTON}, true, false},
      {"above the icon", OTHER, {110, 199}, {VK_LBUTTON}, true, false},
      {"over the icon with no button", OTHER, {110, 210}, {}, true, false},
      {"middle button only", OTHER, {110, 210}, {VK_MBUTTON}, true, false},
      {"keyboard on the icon activates the taskbar", TASKBAR, {110, 210}, {}, true, true},
      {"overflow area over the icon", OVERFLOW, {110, 210}, {}, true, true},
      {"taskbar away from the icon", TASKBAR, {300, 210}, {VK_LBUTTON}, true, false},
      {"class names compare case-sensitively", LOOKALIKE, {110, 210}, {}, true, false},
      {"no icon", TASKBAR, {110, 210}, {VK_LBUTTON}, false, false},
      {"nothing activated, clicked on the icon", nullptr, {110, 210}, {VK_LBUTTON}, true, true},
      {"nothing activated, no button", nullptr, {110, 210}, {}, true, false},
  };
  // Each case starts from a fresh desktop, so the position, buttons and icon set by one case
  // cannot leak into the next.
  for (const Case& c : cases) {
    FakeDesktop fake = desktop();
    fake.message_pos = c.at;
    fake.down = c.buttons;
    // Dropping the icon makes tray_icon_rect return an empty optional, which the cases expect to
    // close the panel even for a tray window over the old rectangle.
    if (!c.icon_shown) fake.icon.reset();
    EXPECT_EQ(panel_stays_open(c.activated, fake.system()), c.stays) << c.what;
  }
}

// The ownership check must come before the icon query, since the icon query is the costly
// cross-process call. The count of zero proves the order.
TEST(LightDismiss, TheStudiosOwnWindowNeverAsksForTheIcon) {
  FakeDesktop fake = desktop();
  EXPECT_TRUE(panel_stays_open(OWN, fake.system()));
  EXPECT_EQ(fake.icon_queries, 0);
}

TEST(LightDismiss, TrayWindowsAreKnownByTheirRootClassExactly) {
  for (const std::wstring_view name : TRAY_WINDOW_CLASSES) EXPECT_TRUE(is_tray_class(name));
  // Near misses: one character short, one extra, a lowercase spelling, an empty name and an
  // unrelated shell class. The match must be exact and case-sensitive.
  for (const std::wstring_view name : {L"", L"Shell_TrayWn", L"Shell_TrayWndX", L"shell_traywnd", L"Progman"}) {
    EXPECT_FALSE(is_tray_class(name));
  }
  FakeDesktop fake = desktop();
  EXPECT_TRUE(is_tray_window(OVERFLOW, fake.system()));
  EXPECT_FALSE(is_tray_window(OTHER, fake.system()));
  // A null window has no entry in the fake, so its root class is empty and it is not a tray
  // window.
  EXPECT_FALSE(is_tray_window(nullptr, fake.system()));
}

TEST(LightDismiss, MessagePositionsLeftOfAndAboveThePrimaryDisplayAreNegative) {
  // The low word holds x and the high word holds y, each read as a signed 16-bit value. Low word
  // 0xFFEC gives -20 and high word 0xFFF6 gives -10.
  const POINT at = point_from_message_pos(0xFFF6FFECu);
  EXPECT_EQ(at.x, -20);
  EXPECT_EQ(at.y, -10);
  // Positive coordinates pass through unchanged: 0x0780 is 1920 and 0x0438 is 1080.
  const POINT across = point_from_message_pos(0x04380780u);
  EXPECT_EQ(across.x, 1920);
  EXPECT_EQ(across.y, 1080);
}

}  // namespace
}  // namespace nesk::studio::shortcut
