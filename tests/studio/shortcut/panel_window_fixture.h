#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <optional>
#include <tuple>
#include <vector>

#include "core/protocol.h"
#include "studio/shortcut/panel_subclass.h"

namespace nesk::studio::shortcut {

// What reached the window's own procedure past the subclass.
inline std::vector<UINT> g_reached;

inline LRESULT CALLBACK plain_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CLOSE || message == core::MSG_SETTINGS ||
      message == core::MSG_RECORDING_HOTKEY) {
    g_reached.push_back(message);
    return 0;  // a WM_CLOSE is only noted: the test destroys the window itself
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

inline void dispatch_pending() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

inline void set_keys_down(std::initializer_list<int> keys) {
  BYTE states[256] = {};
  for (const int vk : keys) states[vk] = 0x80;
  SetKeyboardState(states);
}

// A recording that ended without a combination, as its receiver reads it.
inline const std::optional<RecordedKey> CANCELLED{RecordedKey{}};

inline bool recording_property(HWND window) { return GetPropW(window, core::RECORDING_PROPERTY) != nullptr; }

// A hidden window of this thread with the subclass attached.
class PanelSubclass : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = plain_window_proc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"nesk.shortcut.test";
    RegisterClassW(&window_class);
    window_ = CreateWindowExW(0, L"nesk.shortcut.test", L"panel", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(window_);
    auto field = attach_shortcut_field(window_);
    ASSERT_TRUE(field.ok());
    field_.emplace(std::move(field).value());
    g_reached.clear();
    set_keys_down({});
  }
  void TearDown() override {
    if (window_) DestroyWindow(window_);
    set_keys_down({});
  }

  // Posts the messages, lets them through the queue and says how the recording ended.
  std::optional<RecordedKey> post(ui::OneShotReceiver<RecordedKey>& receiver,
                                  std::initializer_list<std::tuple<UINT, WPARAM, LPARAM>> messages) {
    for (const auto& [message, wparam, lparam] : messages) PostMessageW(window_, message, wparam, lparam);
    dispatch_pending();
    return receiver.receive_for(std::chrono::milliseconds(0));
  }

  HWND window_ = nullptr;
  std::optional<ShortcutField> field_;
};

}  // namespace nesk::studio::shortcut
