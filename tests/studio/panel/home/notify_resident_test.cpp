#include <gtest/gtest.h>

#include <windows.h>

#include "core/protocol.h"
#include "core/resident_messages.h"
#include "studio/main/closing.h"

namespace nesk::studio {
namespace {

// Without a resident the request is lost: the window is neither marked closing nor closed, so
// that it can tell the user.
TEST(NotifyResident, KeepsTheWindowWhenTheRequestIsLost) {
  ASSERT_EQ(core::find_resident(), nullptr) << "a resident runs on the test display";
  const HWND window = CreateWindowExW(0, L"STATIC", L"panel", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(notify_resident(core::MSG_CAPTURE, window));
  EXPECT_EQ(GetPropW(window, core::CLOSING_PROPERTY), nullptr);
  MSG message;
  EXPECT_FALSE(PeekMessageW(&message, window, WM_CLOSE, WM_CLOSE, PM_REMOVE));
  DestroyWindow(window);
}

}  // namespace
}  // namespace nesk::studio
