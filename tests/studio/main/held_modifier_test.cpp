#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <optional>

#include "studio_process.h"

// The program tests press Ctrl and Shift through SendInput, which the X server never sees. Wine
// brings its key state in line with the X keyboard whenever the pointer enters one of its
// windows; the test display's keyboard has no modifier keys (scripts/x-keyboard), so a chord
// keeps its modifier through that.
namespace nesk::studio {
namespace {

using namespace std::chrono_literals;

struct Seen {
  HWND pointer_in = nullptr;
  bool ctrl_pressed = false;
  std::optional<bool> ctrl_at_key;
};
Seen seen;

LRESULT CALLBACK recording_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_MOUSEMOVE) seen.pointer_in = window;
  if (message == WM_KEYDOWN && wparam == VK_CONTROL) seen.ctrl_pressed = true;
  if (message == WM_KEYDOWN && wparam == 'C') seen.ctrl_at_key = GetKeyState(VK_CONTROL) < 0;
  return DefWindowProcW(window, message, wparam, lparam);
}

class RecordingWindow {
 public:
  explicit RecordingWindow(const RECT& rect) {
    static const bool registered = [] {
      WNDCLASSW window_class{};
      window_class.lpfnWndProc = recording_proc;
      window_class.hInstance = GetModuleHandleW(nullptr);
      window_class.lpszClassName = L"nesk held modifier";
      window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
      window_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
      return RegisterClassW(&window_class) != 0;
    }();
    (void)registered;
    window_ = CreateWindowExW(WS_EX_TOPMOST, L"nesk held modifier", L"held modifier", WS_POPUP | WS_VISIBLE, rect.left,
                              rect.top, rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  }
  ~RecordingWindow() { DestroyWindow(window_); }
  RecordingWindow(const RecordingWindow&) = delete;
  RecordingWindow& operator=(const RecordingWindow&) = delete;

  HWND handle() const { return window_; }

 private:
  HWND window_ = nullptr;
};

void send_key(WORD key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof input);
}

TEST(HeldModifier, CtrlOutlastsThePointerEnteringAnotherWindow) {
  RecordingWindow left({200, 200, 500, 500}), right({600, 200, 900, 500});
  ASSERT_TRUE(left.handle() && right.handle());
  SetForegroundWindow(left.handle());
  send_mouse(0, {350, 350});
  ASSERT_TRUE(pump_until([&] { return seen.pointer_in == left.handle() && GetForegroundWindow() == left.handle(); }, 30s));

  send_key(VK_CONTROL, false);
  ASSERT_TRUE(pump_until([] { return seen.ctrl_pressed; }, 30s));
  send_mouse(0, {750, 350});
  ASSERT_TRUE(pump_until([&] { return seen.pointer_in == right.handle(); }, 30s));
  // Wine's sync follows the pointer's entry at once on an idle machine.
  EXPECT_FALSE(pump_until([] { return GetKeyState(VK_CONTROL) >= 0; }, 2s)) << "Ctrl was let go";
  send_key('C', false);
  send_key('C', true);
  send_key(VK_CONTROL, true);
  ASSERT_TRUE(pump_until([] { return seen.ctrl_at_key.has_value(); }, 30s));
  EXPECT_TRUE(*seen.ctrl_at_key) << "C came without Ctrl";
}

}  // namespace
}  // namespace nesk::studio
